// Copying inputs in and standard output out through temporary files.
#include "cli/StandardStreams.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <vector>

#include "cli/Options.h"
#include "toolkit/FileErrors.h"
#include "toolkit/TFileStream.h"

namespace {

constexpr std::size_t kCopyBlock = 128 * 1024;

std::string Reason(int error) { return std::strerror(error); }

// The folder and the number of copies in it, for RemoveNow.
char heldFolder[PATH_MAX];
std::atomic<bool> folderHeld{false};
std::atomic<int> heldCopies{0};

// Writes the decimal digits of n at out; returns the end.
char* AppendNumber(char* out, int n) {
  char digits[12];
  int count = 0;
  do digits[count++] = static_cast<char>('0' + n % 10);
  while ((n /= 10) > 0);
  while (count > 0) *out++ = digits[--count];
  return out;
}

}  // namespace

void StandardStreams::RemoveNow() {
  if (!folderHeld.load()) return;
  char path[PATH_MAX + 32];
  const std::size_t length = std::strlen(heldFolder);
  std::memcpy(path, heldFolder, length);
  std::memcpy(path + length, "/stdout", 8);
  ::unlink(path);
  const int copies = heldCopies.load();
  for (int i = 0; i < copies; ++i) {
    std::memcpy(path + length, "/input", 6);
    *AppendNumber(path + length + 6, i) = '\0';
    ::unlink(path);
  }
  ::rmdir(heldFolder);
}

StandardStreams::StandardStreams(bool output) {
  if (!output) return;
  MakeFolder();
  outputPath = folder + "/stdout";
  shownNames[outputPath] = kStandardOutputName;
}

StandardStreams::~StandardStreams() {
  if (folder.empty()) return;
  folderHeld.store(false);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

void StandardStreams::MakeFolder() {
  if (!folder.empty()) return;
  const char* tmp = std::getenv("TMPDIR");
  const std::string pattern =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/acip2rtf-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) == nullptr) throw EFCreateError(pattern, Reason(errno));
  folder = name.data();
  if (folder.size() < sizeof heldFolder) {
    std::memcpy(heldFolder, folder.c_str(), folder.size() + 1);
    folderHeld.store(true);
  }
}

bool StandardStreams::MustSpool(const std::string& name) {
  if (name == kStandardStream) return true;
  struct stat st;
  return ::stat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

std::string StandardStreams::Spool(const std::string& name) {
  const bool standardInput = name == kStandardStream;
  std::string path;
  {
    std::lock_guard<std::mutex> lock(mutex);
    MakeFolder();
    path = folder + "/input" + std::to_string(spools++);
    heldCopies.store(spools);
  }
  TFileStream spool(path, kFmCreate);
  std::vector<char> block(kCopyBlock);
  if (standardInput) {
    for (;;) {
      const ssize_t n = ::read(STDIN_FILENO, block.data(), block.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw EReadError(kStandardInputName, Reason(errno));
      if (n == 0) break;
      spool.Write(block.data(), n);
    }
  } else {
    TFileStream input(name, kFmOpenReadShared);
    for (;;) {
      const std::int64_t n = input.Read(block.data(), static_cast<std::int64_t>(block.size()));
      if (n == 0) break;
      spool.Write(block.data(), n);
    }
  }
  spool.Close();
  // Errors of the conversion name the input; those of the copy, the copy.
  std::lock_guard<std::mutex> lock(mutex);
  shownNames[path] = standardInput ? kStandardInputName : name;
  return path;
}

void StandardStreams::DeliverOutput() {
  TFileStream document(outputPath, kFmOpenReadShared);
  std::vector<char> block(kCopyBlock);
  for (;;) {
    const std::int64_t n = document.Read(block.data(), static_cast<std::int64_t>(block.size()));
    if (n == 0) break;
    std::int64_t done = 0;
    while (done < n) {
      const ssize_t w = ::write(STDOUT_FILENO, block.data() + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) throw EWriteError(kStandardOutputName, Reason(errno));
      done += w;
    }
  }
}

std::string StandardStreams::Shown(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex);
  const auto found = shownNames.find(path);
  return found != shownNames.end() ? found->second : path;
}
