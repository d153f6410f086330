// Copying standard input in and standard output out through temporary files.
#include "cli/StandardStreams.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "toolkit/FileErrors.h"
#include "toolkit/TFileStream.h"

namespace {

constexpr std::size_t kCopyBlock = 128 * 1024;

std::string Reason(int error) { return std::strerror(error); }

}  // namespace

StandardStreams::~StandardStreams() {
  if (folder.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

StandardStreams::StandardStreams(bool input, bool output) {
  if (!input && !output) return;
  const char* tmp = std::getenv("TMPDIR");
  const std::string pattern =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/acip2rtf-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) == nullptr) throw EFCreateError(pattern, Reason(errno));
  folder = name.data();
  if (input) inputPath = folder + "/stdin";
  if (output) outputPath = folder + "/stdout";
}

void StandardStreams::SpoolInput() {
  TFileStream spool(inputPath, kFmCreate);
  std::vector<char> block(kCopyBlock);
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, block.data(), block.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw EReadError(kStandardInputName, Reason(errno));
    if (n == 0) break;
    spool.Write(block.data(), n);
  }
  spool.Close();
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
  if (!inputPath.empty() && path == inputPath) return kStandardInputName;
  if (!outputPath.empty() && path == outputPath) return kStandardOutputName;
  return path;
}
