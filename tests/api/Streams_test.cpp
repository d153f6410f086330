// Sources and sinks: every source reads the same bytes, forward, back and a
// second time; sinks get the whole document, files only when closed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "api/Convert.h"
#include "tests/support/TempDir.h"
#include "toolkit/FileErrors.h"

namespace {

// More than two blocks of TFileStream, so that steps back cross them.
std::string Bytes() {
  std::string bytes(300 * 1024, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
  return bytes;
}

// Reads source through a stream as the glyph engine does: byte by byte,
// now and then stepping back a few bytes or far.
void ExpectReadsAsBytes(Source& source, const std::string& bytes) {
  TFileStream in(source);
  unsigned char c;
  std::int64_t furthest = 0;
  while (in.ReadByte(&c)) {
    const std::int64_t pos = in.Position();
    ASSERT_EQ(static_cast<unsigned char>(bytes[pos - 1]), c) << pos;
    if (pos <= furthest) continue;
    furthest = pos;
    if (pos % 4099 == 0) in.Seek(pos - 3);
    if (pos == 200 * 1024) in.Seek(10);
  }
  EXPECT_EQ(static_cast<std::int64_t>(bytes.size()), in.Position());
  std::unique_ptr<Source> again = source.ReadAgain();
  ASSERT_NE(nullptr, again);
  std::string second(bytes.size() + 1, '\0');
  EXPECT_EQ(static_cast<std::int64_t>(bytes.size()), again->Read(second.data(), second.size()));
  second.resize(bytes.size());
  EXPECT_EQ(bytes, second);
}

TEST(SourceTest, EverySourceReadsTheSameBytes) {
  TempDir dir;
  const std::string bytes = Bytes();
  dir.Write("in", bytes);
  {
    SCOPED_TRACE("string");
    StringSource source(bytes, "memory");
    ExpectReadsAsBytes(source, bytes);
  }
  {
    SCOPED_TRACE("file");
    FileSource source(dir.Path("in"));
    ExpectReadsAsBytes(source, bytes);
  }
  {
    SCOPED_TRACE("pipe, spooled");
    int fds[2];
    ASSERT_EQ(0, ::pipe(fds));
    std::thread writer([&] {
      ASSERT_EQ(static_cast<ssize_t>(bytes.size()), ::write(fds[1], bytes.data(), bytes.size()));
      ::close(fds[1]);
    });
    DescriptorSource pipe(fds[0], "<stdin>");
    EXPECT_FALSE(pipe.CanReadAgain());
    SpooledSource source(pipe);
    writer.join();
    ::close(fds[0]);
    EXPECT_EQ("<stdin>", source.Name());
    ExpectReadsAsBytes(source, bytes);
  }
}

// The copy of a source that cannot be read twice has no name from the
// start, and failing to make it names the folder, the copy having no name.
TEST(SourceTest, ASpooledCopyLeavesNothingBehind) {
  TempDir tmp;
  const char* saved = std::getenv("TMPDIR");
  const std::string savedValue = saved != nullptr ? saved : "";
  ::setenv("TMPDIR", tmp.Path().c_str(), 1);
  StringSource bytes("KA KHA", "<stdin>");
  {
    SpooledSource copy(bytes);
    EXPECT_TRUE(std::filesystem::is_empty(tmp.Path()));
  }
  ::setenv("TMPDIR", tmp.Path("missing").c_str(), 1);
  try {
    SpooledSource copy(bytes);
    ADD_FAILURE() << "no error";
  } catch (const ETemporaryCopyError& e) {
    EXPECT_EQ(tmp.Path("missing"), e.FileName());
    EXPECT_EQ(ENOENT, e.Error());
    EXPECT_EQ(TemporaryCopyErrorMessage(tmp.Path("missing"), "<stdin>", std::strerror(ENOENT)),
              e.what());
  }
  if (saved != nullptr) {
    ::setenv("TMPDIR", savedValue.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
}

TEST(SinkTest, AFileTakesItsNameOnlyWhenClosed) {
  TempDir dir;
  const std::string bytes = Bytes();
  dir.Write("old", "earlier");
  {
    FileSink sink(dir.Path("old"));
    TFileStream out(sink);
    out.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    out.Close();
    EXPECT_EQ("earlier", dir.Read("old"));
    // Destroyed unclosed: the earlier file stays.
  }
  EXPECT_EQ("earlier", dir.Read("old"));
  {
    FileSink sink(dir.Path("old"));
    TFileStream out(sink);
    out.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    out.Close();
    sink.Close();
  }
  EXPECT_EQ(bytes, dir.Read("old"));
  EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(dir.Path()),
                             std::filesystem::directory_iterator()));
}

// A pipe is made to hold a writer's block, as far as the system allows it;
// what it holds comes out whole.
TEST(SinkTest, APipeHoldsAWritersBlock) {
  int ends[2];
  ASSERT_EQ(0, ::pipe(ends));
  ASSERT_EQ(64 * 1024, ::fcntl(ends[1], F_SETPIPE_SZ, 64 * 1024));
  const std::string bytes = Bytes();
  std::string read;
  std::thread reader([&] {
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(ends[0], buffer, sizeof buffer)) > 0) read.append(buffer, n);
  });
  {
    DescriptorSink sink(ends[1], "pipe");
    const int most = std::stoi(ReadFileBytes("/proc/sys/fs/pipe-max-size"));
    // Beyond the limit only a privileged user may go.
    if (most >= DescriptorSink::kPipeBytes || ::geteuid() == 0) {
      EXPECT_GE(::fcntl(ends[1], F_GETPIPE_SZ), DescriptorSink::kPipeBytes);
    }
    sink.Append(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  }
  ::close(ends[1]);
  reader.join();
  ::close(ends[0]);
  EXPECT_EQ(bytes, read);
}

TEST(SinkTest, AStringGetsEveryByte) {
  const std::string bytes = Bytes();
  std::string document;
  StringSink sink(&document);
  TFileStream out(sink);
  for (std::size_t i = 0; i < bytes.size(); i += 1000) {
    out.Write(bytes.data() + i,
              static_cast<std::int64_t>(std::min<std::size_t>(1000, bytes.size() - i)));
  }
  out.Close();
  EXPECT_EQ(bytes, document);
}

}  // namespace
