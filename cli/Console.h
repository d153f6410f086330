// Standard error of acip2rtf, shared by every conversion of a run: whole
// lines from any thread, and the status texts of a single conversion. Lines
// are held and written in whole lines, so that a run ended by a signal (a
// closed pipe) leaves no line cut short.
#ifndef ACIP_CLI_CONSOLE_H_
#define ACIP_CLI_CONSOLE_H_

#include <chrono>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

class Console {
 public:
  // Status texts are one line each, or, when liveStatus (a terminal), one
  // line rewritten in place. *err must outlive the console.
  // err is best unbuffered: each write of lines is one write of the system.
  Console(std::FILE* err, bool liveStatus);
  // Writes what is held, when anything is.
  ~Console();

  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // True when status texts are one line rewritten in place.
  bool Live() const { return liveStatus; }

  // Shows a status text.
  void Status(const std::string& text);

  // Writes line and a line end. A live status line stays below it.
  void Line(std::string_view line);

  // Writes lines, each ended by a line end, as Line does one.
  void Write(std::string_view lines);

  // The warning that the table file at path is missing, once per path in a run.
  void TableMissing(const std::string& path);

  // Counts the table file at path as missing, for WarnedOfTables, without
  // a line: another prints it.
  void CountTableMissing(const std::string& path);

  // The line of TableMissing.
  static std::string TableMissingLine(const std::string& path);

  // True when TableMissing has warned of a table in this run.
  bool WarnedOfTables();

  // Writes what is buffered, the live status line staying open.
  void Flush();

  // Takes the live status line off the screen.
  void Clear();

  // Ends the live status line, leaving its last text standing, and flushes.
  void Finish();

 private:
  // Lines are held up to this many bytes, then written in one piece.
  static constexpr std::size_t kHeldBytes = 64 * 1024;

  void Paint(const std::string& text);
  void Erase();
  void Hold(std::string_view text);
  // Writes what is held and flushes err. REQUIRES: mutex held.
  void WriteOut();

  std::mutex mutex;
  std::FILE* err;
  bool liveStatus;
  bool lineOpen = false;  // a live status line is on the screen
  std::string shown;      // its text
  bool pending = false;   // shown has changed since it was painted
  std::chrono::steady_clock::time_point lastPaint{};
  std::set<std::string> missingTables;
  std::string held;  // whole lines (and live-line paint) not yet written
};

#endif  // ACIP_CLI_CONSOLE_H_
