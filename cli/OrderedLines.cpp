// Lines held in memory up to a bound, then in one unlinked temporary file,
// until the files before theirs are done.
#include "cli/OrderedLines.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

// Marks a line that is printed once per run. No line has a NUL of its own:
// file names cannot hold one, and the texts of warnings are escaped.
constexpr char kOnceMark = '\0';

std::string TemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

bool WriteAll(int fd, const char* data, std::size_t size, std::int64_t offset) {
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, data, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
    offset += n;
  }
  return true;
}

bool ReadAll(int fd, char* data, std::size_t size, std::int64_t offset) {
  while (size > 0) {
    const ssize_t n = ::pread(fd, data, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
    offset += n;
  }
  return true;
}

}  // namespace

OrderedLines::OrderedLines(Console& console, std::size_t fileCount,
                           std::size_t memoryWhileConverted, std::size_t memoryWhenDone)
    : console(console),
      memoryWhileConverted(memoryWhileConverted),
      memoryWhenDone(memoryWhenDone),
      files(new File[fileCount]),
      count(fileCount) {
  if (count > 0) files[0].direct.store(true);
}

OrderedLines::~OrderedLines() {
  if (spill >= 0) ::close(spill);
}

void OrderedLines::Line(std::size_t file, std::string_view line) { Add(file, line, false); }

void OrderedLines::LineOnce(std::size_t file, std::string_view line) { Add(file, line, true); }

void OrderedLines::Add(std::size_t file, std::string_view line, bool once) {
  File& f = files[file];
  if (!f.direct.load(std::memory_order_acquire)) {
    std::lock_guard<std::mutex> lock(f.mutex);
    // Release may have made it direct since; it did so under the lock.
    if (!f.direct.load(std::memory_order_relaxed)) {
      if (once) f.held.push_back(kOnceMark);
      f.held.append(line);
      f.held.push_back('\n');
      if (f.held.size() > memoryWhileConverted) Spill(f);
      return;
    }
  }
  // Only this file's own thread prints while it is direct, and every line
  // of the files before it is out.
  if (!once) {
    console.Line(line);
    return;
  }
  std::string marked(1, kOnceMark);
  marked.append(line);
  marked.push_back('\n');
  Print(marked);
}

void OrderedLines::Done(std::size_t file) {
  std::lock_guard<std::mutex> order(orderMutex);
  {
    File& f = files[file];
    std::lock_guard<std::mutex> lock(f.mutex);
    f.done = true;
    if (!f.direct.load(std::memory_order_relaxed)) {
      if (f.held.size() > memoryWhenDone) Spill(f);
      f.held.shrink_to_fit();
    }
  }
  bool printed = false;
  while (next < count && files[next].done) {
    ++next;
    printed = true;
    if (next == count) break;
    File& f = files[next];
    std::lock_guard<std::mutex> lock(f.mutex);
    Release(f);
  }
  if (printed) console.Flush();
}

void OrderedLines::Spill(File& f) {
  std::lock_guard<std::mutex> lock(spillMutex);
  if (spill < 0 && !spillFailed) {
    std::string name = TemporaryFolder() + "/acip2rtf-lines-XXXXXX";
    spill = ::mkostemp(name.data(), O_CLOEXEC);
    if (spill >= 0) ::unlink(name.c_str());
    spillFailed = spill < 0;
  }
  // Without a temporary file the lines stay in memory: order before bounds.
  if (spillFailed || !WriteAll(spill, f.held.data(), f.held.size(), spillEnd)) return;
  f.spilled.emplace_back(spillEnd, f.held.size());
  spillEnd += static_cast<std::int64_t>(f.held.size());
  f.held.clear();
}

void OrderedLines::Release(File& f) {
  std::string chunk;
  for (const auto& [offset, size] : f.spilled) {
    chunk.resize(size);
    bool read;
    {
      std::lock_guard<std::mutex> lock(spillMutex);
      read = ReadAll(spill, chunk.data(), size, offset);
    }
    if (!read) {
      Print("acip2rtf: warning: lines lost: the temporary file that held them cannot be read\n");
      continue;
    }
    Print(chunk);
  }
  f.spilled.clear();
  f.spilled.shrink_to_fit();
  Print(f.held);
  std::string().swap(f.held);
  f.direct.store(true, std::memory_order_release);
}

void OrderedLines::Print(std::string_view lines) {
  while (!lines.empty()) {
    const std::size_t mark = lines.find(kOnceMark);
    if (mark != 0) {
      const std::size_t end = mark == std::string_view::npos ? lines.size() : mark;
      console.Write(lines.substr(0, end));
      lines.remove_prefix(end);
      continue;
    }
    const std::size_t end = lines.find('\n');
    const std::string_view line = lines.substr(1, end - 1);
    lines.remove_prefix(end + 1);
    std::lock_guard<std::mutex> lock(onceMutex);
    if (printedOnce.insert(std::string(line)).second) console.Line(line);
  }
}
