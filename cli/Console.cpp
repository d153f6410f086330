// Writing to standard error: plain lines, and a live progress line.
#include "cli/Console.h"

#include "api/Names.h"

namespace {

// A terminal is repainted at most this often; the last text is always shown.
constexpr auto kRepaintInterval = std::chrono::milliseconds(40);

}  // namespace

Console::Console(std::FILE* err, bool liveStatus) : err(err), liveStatus(liveStatus) {}

void Console::Status(const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex);
  if (!liveStatus) {
    std::fwrite(text.data(), 1, text.size(), err);
    std::fputc('\n', err);
    return;
  }
  shown = text;
  const auto now = std::chrono::steady_clock::now();
  if (lineOpen && now - lastPaint < kRepaintInterval) {
    pending = true;
    return;
  }
  lastPaint = now;
  Paint(text);
}

void Console::Paint(const std::string& text) {
  // Carriage return, the text, then erase what is left of a longer text.
  std::fputc('\r', err);
  std::fwrite(text.data(), 1, text.size(), err);
  std::fputs("\x1b[K", err);
  std::fflush(err);
  lineOpen = true;
  pending = false;
}

void Console::Erase() { std::fputs("\r\x1b[K", err); }

void Console::Line(std::string_view line) {
  std::lock_guard<std::mutex> lock(mutex);
  if (lineOpen) Erase();
  std::fwrite(line.data(), 1, line.size(), err);
  std::fputc('\n', err);
  if (lineOpen) Paint(shown);
}

void Console::Write(std::string_view lines) {
  std::lock_guard<std::mutex> lock(mutex);
  if (lineOpen) Erase();
  std::fwrite(lines.data(), 1, lines.size(), err);
  if (lineOpen) Paint(shown);
}

void Console::TableMissing(const std::string& path) {
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (!missingTables.insert(path).second) return;
  }
  Line(TableMissingLine(path));
}

void Console::CountTableMissing(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex);
  missingTables.insert(path);
}

std::string Console::TableMissingLine(const std::string& path) {
  return "acip2rtf: warning: no table file " + QuotedName(path) +
         "; its clusters fall back to Latin";
}

bool Console::WarnedOfTables() {
  std::lock_guard<std::mutex> lock(mutex);
  return !missingTables.empty();
}

void Console::Flush() {
  std::lock_guard<std::mutex> lock(mutex);
  std::fflush(err);
}

void Console::Clear() {
  std::lock_guard<std::mutex> lock(mutex);
  if (lineOpen) Erase();
  lineOpen = false;
  pending = false;
  std::fflush(err);
}

void Console::Finish() {
  std::lock_guard<std::mutex> lock(mutex);
  if (lineOpen) {
    if (pending) Paint(shown);
    std::fputc('\n', err);
    lineOpen = false;
  }
  std::fflush(err);
}
