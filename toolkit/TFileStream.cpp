// POSIX file stream with a block buffer that keeps a short history for step-backs.
#include "toolkit/TFileStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "toolkit/FileErrors.h"

namespace {

// Bytes kept before the block on a refill, so that stepping back a few
// bytes across a block boundary needs no system call.
constexpr std::int64_t kKeep = 64;

std::string Reason(int error) { return std::strerror(error); }

}  // namespace

TFileStream::TFileStream(const std::string& fileName, std::uint16_t mode)
    : TFileStream(fileName, mode, {}) {}

TFileStream::TFileStream(const std::string& name, std::uint16_t mode,
                         const std::vector<ProtectedFile>& mustNotBe)
    : fileName(name), writing(mode == kFmCreate) {
  struct stat st;
  if (!writing) {
    do fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) throw EFOpenError(fileName, Reason(errno));
    if (::fstat(fd, &st) != 0) {
      int error = errno;
      ::close(fd);
      throw EFOpenError(fileName, Reason(error));
    }
    if (S_ISDIR(st.st_mode)) {
      ::close(fd);
      throw EFOpenError(fileName, Reason(EISDIR));
    }
  } else {
    // No O_TRUNC: the same-file test must come before anything is emptied.
    do fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) throw EFCreateError(fileName, Reason(errno));
    if (::fstat(fd, &st) != 0) {
      int error = errno;
      ::close(fd);
      throw EFCreateError(fileName, Reason(error));
    }
    const FileIdentity created{static_cast<std::uint64_t>(st.st_dev),
                               static_cast<std::uint64_t>(st.st_ino)};
    for (const ProtectedFile& file : mustNotBe) {
      if (file.identity == created) {
        ::close(fd);
        throw EFCreateError(fileName, file.reason);
      }
    }
    // Devices such as /dev/full cannot be truncated and need not be.
    if (S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0) {
      int error = errno;
      ::close(fd);
      throw EFCreateError(fileName, Reason(error));
    }
  }
  identity = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  buffer.reset(new unsigned char[kKeep + kBlock]);
}

TFileStream::~TFileStream() {
  if (fd < 0) return;
  try {
    if (writing) Flush();
  } catch (const EFileStreamError&) {
    // A destructor must not throw; Close() is where write errors are reported.
  }
  ::close(fd);
}

void TFileStream::ThrowReadError(int error) const { throw EReadError(fileName, Reason(error)); }

bool TFileStream::Refill() {
  std::int64_t keep = readLength < kKeep ? readLength : kKeep;
  if (keep > 0 && readLength > keep) {
    std::memmove(buffer.get(), buffer.get() + readLength - keep, static_cast<size_t>(keep));
  }
  bufferStart += readLength - keep;
  readIndex = keep;
  readLength = keep;
  ssize_t n;
  do n = ::read(fd, buffer.get() + keep, kBlock);
  while (n < 0 && errno == EINTR);
  if (n < 0) ThrowReadError(errno);
  readLength += n;
  return n > 0;
}

bool TFileStream::RefillAndReadByte(unsigned char* c) {
  if (fd < 0 || writing || !Refill()) return false;
  *c = buffer[readIndex++];
  return true;
}

std::int64_t TFileStream::Read(void* data, std::int64_t count) {
  if (fd < 0 || writing) return 0;
  auto* out = static_cast<unsigned char*>(data);
  std::int64_t done = 0;
  while (done < count) {
    if (readIndex == readLength && !Refill()) break;
    std::int64_t n = readLength - readIndex;
    if (n > count - done) n = count - done;
    std::memcpy(out + done, buffer.get() + readIndex, static_cast<size_t>(n));
    readIndex += n;
    done += n;
  }
  return done;
}

void TFileStream::WriteSlow(const void* data, std::int64_t count) {
  if (fd < 0 || !writing) throw EWriteError(fileName, Reason(EBADF));
  const auto* in = static_cast<const unsigned char*>(data);
  while (count > 0) {
    if (writeLength == kBlock) Flush();
    std::int64_t n = kBlock - writeLength;
    if (n > count) n = count;
    std::memcpy(buffer.get() + writeLength, in, static_cast<size_t>(n));
    writeLength += n;
    in += n;
    count -= n;
  }
}

void TFileStream::Flush() {
  std::int64_t done = 0;
  while (done < writeLength) {
    ssize_t n = ::write(fd, buffer.get() + done, static_cast<size_t>(writeLength - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw EWriteError(fileName, Reason(errno));
    if (n == 0) throw EWriteError(fileName, "short write");
    done += n;
  }
  bufferStart += writeLength;
  writeLength = 0;
}

std::int64_t TFileStream::SeekSlow(std::int64_t offset) {
  if (fd < 0) return offset;
  if (writing) {
    Flush();
    if (::lseek(fd, offset, SEEK_SET) < 0) throw EWriteError(fileName, Reason(errno));
    bufferStart = offset;
    return offset;
  }
  if (offset >= bufferStart && offset <= bufferStart + readLength) {
    readIndex = offset - bufferStart;
    return offset;
  }
  if (::lseek(fd, offset, SEEK_SET) < 0) ThrowReadError(errno);
  bufferStart = offset;
  readIndex = 0;
  readLength = 0;
  return offset;
}

void TFileStream::Close() {
  if (fd < 0) return;
  int toClose = fd;
  if (writing) {
    try {
      Flush();
    } catch (...) {
      fd = -1;
      ::close(toClose);
      throw;
    }
  }
  fd = -1;
  if (::close(toClose) != 0 && writing) throw EWriteError(fileName, Reason(errno));
}
