// Sinks over files and descriptors.
#include "toolkit/Sink.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "toolkit/FileErrors.h"

FileSink::FileSink(const std::string& fileName, const std::vector<ProtectedFile>& mustNotBe)
    : Sink(fileName), file(fileName, kFmCreate, mustNotBe) {}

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
