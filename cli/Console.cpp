// Writing to standard error: plain lines, and a live progress line.
#include "cli/Console.h"

#include "api/Signals.h"
#include "toolkit/Escape.h"

namespace {

// A terminal is repainted at most this often; the last text is always shown.
constexpr auto kRepaintInterval = std::chrono::milliseconds(40);

}  // namespace

Console::Console(std::FILE* err, bool liveStatus) : err(err), liveStatus(liveStatus) {}

Console::~Console() {
  std::lock_guard<std::mutex> lock(mutex);
  // Nothing is touched when nothing is held: err may be closed by now.
  if (!held.empty()) WriteOut();
}

void Console::WriteOut() {
  // A closed pipe on standard output ends the run from another thread: the
  // lines still land whole.
  if (!held.empty()) WriteUnbroken(err, held);
  held.clear();
  std::fflush(err);
}

void Console::Hold(std::string_view text) {
  held.append(text);
  if (held.size() >= kHeldBytes) WriteOut();
}

void Console::Status(const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex);
  if (!liveStatus) {
    Hold(text);
    Hold("\n");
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
  WriteOut();
}

void Console::Paint(const std::string& text) {
  // Carriage return, the text, then erase what is left of a longer text.
  held += '\r';
  held += text;
  held += "\x1b[K";
  lineOpen = true;
  pending = false;
}

void Console::Erase() { held += "\r\x1b[K"; }

void Console::Line(std::string_view line) {
  std::lock_guard<std::mutex> lock(mutex);
  if (lineOpen) Erase();
  held.append(line);
  held += '\n';
  if (lineOpen) {
    Paint(shown);
    WriteOut();
    return;
  }
  // A terminal shows each line at once.
  if (liveStatus || held.size() >= kHeldBytes) WriteOut();
}

void Console::Write(std::string_view lines) {
  std::lock_guard<std::mutex> lock(mutex);
  if (lineOpen) Erase();
  held.append(lines);
  if (lineOpen) {
    Paint(shown);
    WriteOut();
    return;
  }
  // A terminal shows each line at once.
  if (liveStatus || held.size() >= kHeldBytes) WriteOut();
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
  WriteOut();
}

void Console::Clear() {
  std::lock_guard<std::mutex> lock(mutex);
  if (lineOpen) Erase();
  lineOpen = false;
  pending = false;
  WriteOut();
}

void Console::Finish() {
  std::lock_guard<std::mutex> lock(mutex);
  if (lineOpen) {
    if (pending) Paint(shown);
    held += '\n';
    lineOpen = false;
  }
  WriteOut();
}
