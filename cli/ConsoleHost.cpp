// Status output of the command line: plain lines, or a live progress line.
#include "cli/ConsoleHost.h"

#include <utility>

namespace {

// A terminal is repainted at most this often; the last text is always shown.
constexpr auto kRepaintInterval = std::chrono::milliseconds(40);

}  // namespace

ConsoleHost::ConsoleHost(std::string input, std::string output, bool quiet, bool liveLine,
                         std::FILE* err)
    : input(std::move(input)),
      output(std::move(output)),
      quiet(quiet),
      liveLine(liveLine),
      err(err) {}

void ConsoleHost::ShowStatus(const std::string& text) {
  if (quiet) return;
  if (!liveLine) {
    std::fwrite(text.data(), 1, text.size(), err);
    std::fputc('\n', err);
    return;
  }
  const auto now = std::chrono::steady_clock::now();
  if (lineOpen && now - lastPaint < kRepaintInterval) {
    pending = text;
    return;
  }
  lastPaint = now;
  Paint(text);
}

void ConsoleHost::Paint(const std::string& text) {
  // Carriage return, the text, then erase what is left of a longer text.
  std::fputc('\r', err);
  std::fwrite(text.data(), 1, text.size(), err);
  std::fputs("\x1b[K", err);
  std::fflush(err);
  lineOpen = true;
  pending.clear();
}

void ConsoleHost::Finish() {
  if (!liveLine || !lineOpen) return;
  if (!pending.empty()) Paint(pending);
  std::fputc('\n', err);
  std::fflush(err);
  lineOpen = false;
}
