// The lines of the files of a run converted side by side, printed in the
// order of the files: a file's lines wait for those of every file before it.
#ifndef ACIP_CLI_ORDEREDLINES_H_
#define ACIP_CLI_ORDEREDLINES_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/Console.h"

class OrderedLines {
 public:
  // What a file may hold in memory while it waits: while it is converted,
  // and once it is done. The rest waits in a temporary file of the run.
  static constexpr std::size_t kMemoryWhileConverted = 64 * 1024;
  static constexpr std::size_t kMemoryWhenDone = 4 * 1024;

  // Lines of files numbered from 0 to files - 1, printed to *console, which
  // must outlive this. The two bounds are for tests.
  OrderedLines(Console& console, std::size_t fileCount,
               std::size_t memoryWhileConverted = kMemoryWhileConverted,
               std::size_t memoryWhenDone = kMemoryWhenDone);
  // Closes the temporary file; lines of files not done are lost.
  ~OrderedLines();

  OrderedLines(const OrderedLines&) = delete;
  OrderedLines& operator=(const OrderedLines&) = delete;

  // Adds a line (without its line end) of file: printed at once when every
  // file before it is done, else when they are.
  // REQUIRES: file < files, Done(file) not called; one thread per file.
  void Line(std::size_t file, std::string_view line);

  // As Line, but printed only where it comes first in the run's order.
  void LineOnce(std::size_t file, std::string_view line);

  // File has no more lines; prints the lines of the files after it that
  // waited for it alone. Safe from any thread.
  void Done(std::size_t file);

 private:
  struct File {
    std::mutex mutex;                 // guards what follows but direct
    std::atomic<bool> direct{false};  // printed at once: every file before it is done
    bool done = false;
    std::string held;  // lines in memory, each ended by '\n'
    std::vector<std::pair<std::int64_t, std::size_t>> spilled;  // (offset, size) in the spill
  };

  void Add(std::size_t file, std::string_view line, bool once);
  // REQUIRES: f.mutex held.
  void Spill(File& f);
  // Prints what f holds and makes it direct. REQUIRES: f.mutex held.
  void Release(File& f);
  // Prints held lines, each once-line (marked by a NUL) only the first time.
  void Print(std::string_view lines);

  Console& console;
  const std::size_t memoryWhileConverted;
  const std::size_t memoryWhenDone;
  std::unique_ptr<File[]> files;
  const std::size_t count;

  std::mutex orderMutex;  // guards next and the files' done
  std::size_t next = 0;   // the first file not done

  std::mutex onceMutex;  // guards printedOnce
  std::set<std::string, std::less<>> printedOnce;

  std::mutex spillMutex;  // guards what follows
  int spill = -1;         // the temporary file, unlinked; -1 until needed
  bool spillFailed = false;
  std::int64_t spillEnd = 0;
};

#endif  // ACIP_CLI_ORDEREDLINES_H_
