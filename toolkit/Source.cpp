// Sources over memory, files and descriptors.
#include "toolkit/Source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "toolkit/FileErrors.h"

std::int64_t ReadFully(int fd, void* buffer, std::int64_t count) {
  auto* out = static_cast<unsigned char*>(buffer);
  std::int64_t done = 0;
  while (done < count) {
    const ssize_t n = ::read(fd, out + done, static_cast<std::size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += n;
  }
  return done;
}

std::int64_t StringSource::Read(void* buffer, std::int64_t count) {
  const std::size_t n = std::min(static_cast<std::size_t>(count), bytes.size() - position);
  std::memcpy(buffer, bytes.data() + position, n);
  position += n;
  return static_cast<std::int64_t>(n);
}

void StringSource::Seek(std::int64_t offset) {
  position = std::min(static_cast<std::size_t>(offset), bytes.size());
}

std::unique_ptr<Source> StringSource::ReadAgain() const {
  return std::make_unique<StringSource>(bytes, Name());
}

SharedDescriptor::~SharedDescriptor() {
  if (fd >= 0) ::close(fd);
}

FileSource::FileSource(const std::string& fileName) : Source(fileName) {
  RefuseNulInName(fileName);
  auto descriptor = std::make_shared<SharedDescriptor>();
  do descriptor->fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  while (descriptor->fd < 0 && errno == EINTR);
  if (descriptor->fd < 0) throw EFOpenError(fileName, errno);
  struct stat st;
  if (::fstat(descriptor->fd, &st) != 0) throw EFOpenError(fileName, errno);
  if (S_ISDIR(st.st_mode)) throw EFOpenError(fileName, EISDIR);
  regular = S_ISREG(st.st_mode);
  if (regular) size = static_cast<std::int64_t>(st.st_size);
  identity = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  file = std::move(descriptor);
}

std::int64_t FileSource::Read(void* buffer, std::int64_t count) {
  const std::int64_t n = ReadFully(file->fd, buffer, count);
  if (n < 0) throw EReadError(Name(), errno);
  return n;
}

void FileSource::Seek(std::int64_t offset) {
  if (::lseek(file->fd, offset, SEEK_SET) < 0) throw EReadError(Name(), errno);
}

std::unique_ptr<Source> FileSource::ReadAgain() const {
  if (!regular) return nullptr;
  return std::make_unique<PositionalSource>(file, Name(), identity);
}

std::int64_t PositionalSource::Read(void* buffer, std::int64_t count) {
  auto* out = static_cast<unsigned char*>(buffer);
  std::int64_t done = 0;
  while (done < count) {
    const ssize_t n =
        ::pread(file->fd, out + done, static_cast<std::size_t>(count - done), position);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw EReadError(Name(), errno);
    if (n == 0) break;
    done += n;
    position += n;
  }
  return done;
}

std::unique_ptr<Source> PositionalSource::ReadAgain() const {
  return std::make_unique<PositionalSource>(file, Name(), identity);
}

std::int64_t DescriptorSource::Read(void* buffer, std::int64_t count) {
  const std::int64_t n = ReadFully(fd, buffer, count);
  if (n < 0) throw EReadError(Name(), errno);
  position += n;
  return n;
}

void DescriptorSource::Seek(std::int64_t offset) {
  if (offset != position) throw EReadError(Name(), ESPIPE);
}

namespace {

std::string TemporaryFolder() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
}

// A file with no name in folder, read and written; input is what it holds a
// copy of, for the error.
std::shared_ptr<SharedDescriptor> MakeTemporaryFile(const std::string& folder,
                                                    const std::string& input) {
  auto descriptor = std::make_shared<SharedDescriptor>();
  descriptor->fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (descriptor->fd < 0) {
    // Where the file system cannot make a file without a name.
    std::string pattern = folder + "/acip-XXXXXX";
    descriptor->fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor->fd >= 0) ::unlink(pattern.c_str());
  }
  // The copy has no name the user would know: the error names the folder.
  if (descriptor->fd < 0) throw ETemporaryCopyError(folder, input, errno);
  return descriptor;
}

void WriteTemporary(int fd, const void* data, std::int64_t count, const std::string& folder,
                    const std::string& input) {
  const auto* bytes = static_cast<const char*>(data);
  std::int64_t done = 0;
  while (done < count) {
    const ssize_t w = ::write(fd, bytes + done, static_cast<std::size_t>(count - done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) throw ETemporaryCopyError(folder, input, w < 0 ? errno : ENOSPC);
    done += w;
  }
}

}  // namespace

SpooledSource::SpooledSource(Source& from) : PositionalSource(from.Name()) {
  identity = from.Identity();
  const std::string folder = TemporaryFolder();
  auto descriptor = MakeTemporaryFile(folder, Name());
  std::vector<char> block(128 * 1024);
  for (;;) {
    const std::int64_t n = from.Read(block.data(), static_cast<std::int64_t>(block.size()));
    if (n == 0) break;
    WriteTemporary(descriptor->fd, block.data(), n, folder, Name());
  }
  file = std::move(descriptor);
}

SpoolSink::SpoolSink(std::string input)
    : Sink(std::move(input)), folder(TemporaryFolder()), file(MakeTemporaryFile(folder, Name())) {}

void SpoolSink::Append(const void* data, std::int64_t count) {
  WriteTemporary(file->fd, data, count, folder, Name());
}

std::unique_ptr<Source> SpoolSink::Reading() const {
  return std::make_unique<PositionalSource>(file, Name(), FileIdentity{});
}
