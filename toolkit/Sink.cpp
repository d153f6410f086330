// Sinks over files and descriptors.
#include "toolkit/Sink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "toolkit/FileErrors.h"

FileSink::FileSink(const std::string& fileName, const std::vector<ProtectedFile>& mustNotBe)
    : Sink(fileName), file(fileName, kFmCreate, mustNotBe) {}

DescriptorSink::DescriptorSink(int fd, std::string name) : Sink(std::move(name)), fd(fd) {
#ifdef F_SETPIPE_SZ
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode) && ::fcntl(fd, F_GETPIPE_SZ) < kPipeBytes) {
    // Refused beyond the system's limit for this user: the pipe stays as it is.
    ::fcntl(fd, F_SETPIPE_SZ, kPipeBytes);
  }
#endif
}

void DescriptorSink::Append(const void* data, std::int64_t count) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::int64_t done = 0;
  while (done < count) {
    const ssize_t n = ::write(fd, bytes + done, static_cast<std::size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw EWriteError(Name(), errno);
    if (n == 0) throw EWriteError(Name(), "short write");
    done += n;
  }
}
