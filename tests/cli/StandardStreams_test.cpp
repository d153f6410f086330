// Standard input and output: the document goes to standard output as it is
// made, with no temporary file; a closed pipe ends the run with nothing left
// behind; every format refuses to write over a table.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

const char* const kFormats[] = {"ltibetan-rtf", "text", "unicode-rtf", "html", "tei"};

class StandardStreamsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("Prefix.txt", "K a");
    std::string text;
    // Several megabytes of document in every format.
    while (text.size() < (4 << 20)) text += "KA KHA GA NGA XA \t\x01 [X] 12 ";
    dir.Write("big.acp", text);
  }
  bool TmpEmpty() const { return std::filesystem::is_empty(tmp.Path()); }
  TempDir dir;
  TempDir tmp;
};

TEST_F(StandardStreamsTest, AClosedPipeEndsTheRunLeavingNothing) {
  for (const char* format : kFormats) {
    for (const bool fromStdin : {false, true}) {
      SCOPED_TRACE(std::string(format) + (fromStdin ? " from stdin" : ""));
      RunSetup setup;
      setup.environment = {"TMPDIR=" + tmp.Path()};
      setup.closeOutputAfter = 10;
      if (fromStdin) setup.input = dir.Read("big.acp");
      const ProgramResult r = RunAcip2rtf(
          dir.Path(), {"-q", "-W", "--to", format, "-o", "-", fromStdin ? "-" : "big.acp"}, setup);
      EXPECT_GE(r.out.size(), 10u);
      // Ended by the signal, or with one line of its own.
      if (r.signal != 0) {
        EXPECT_EQ(SIGPIPE, r.signal);
      } else {
        EXPECT_EQ(1, r.status);
        EXPECT_NE(std::string::npos, r.err.find("acip2rtf: Cannot write file \"<stdout>\""));
      }
      EXPECT_TRUE(TmpEmpty());
      EXPECT_EQ(2, std::distance(std::filesystem::directory_iterator(dir.Path()),
                                 std::filesystem::directory_iterator()));
    }
  }
}

// The lines on standard error when a closed pipe ends the run are whole:
// none is cut where a buffer happened to fill.
TEST_F(StandardStreamsTest, AClosedPipeLeavesNoWarningLineCut) {
  for (const char* format : kFormats) {
    SCOPED_TRACE(format);
    RunSetup setup;
    setup.closeOutputAfter = 10;
    const ProgramResult r =
        RunAcip2rtf(dir.Path(), {"-W", "--to", format, "-o", "-", "big.acp"}, setup);
    EXPECT_TRUE(r.err.empty() || r.err.back() == '\n')
        << r.err.size() << " bytes, ending "
        << r.err.substr(r.err.size() - std::min<std::size_t>(40, r.err.size()));
  }
}

TEST_F(StandardStreamsTest, StandardOutputNeedsNoTemporaryFolder) {
  dir.Write("in.acp", "KA KHA XA\n");
  for (const char* format : kFormats) {
    SCOPED_TRACE(format);
    RunSetup setup;
    setup.environment = {"TMPDIR=/nonexistent/acip-tmp"};
    ProgramResult r = RunAcip2rtf(dir.Path(), {"-q", "--to", format, "-o", "-", "in.acp"}, setup);
    EXPECT_EQ(0, r.status) << r.err;
    const ProgramResult file = RunAcip2rtf(dir.Path(), {"-q", "--to", format, "-o", "f", "in.acp"});
    EXPECT_EQ(0, file.status) << file.err;
    EXPECT_EQ(dir.Read("f"), r.out);
  }
  // An input that must be read twice needs the folder: the error names it,
  // and the reason, whether the copy cannot be made or fills the folder (here
  // a bound on the size of files standing in for a full disk).
  RunSetup setup;
  setup.environment = {"TMPDIR=/nonexistent/acip-tmp"};
  setup.input = "KA XA\n";
  ProgramResult r = RunAcip2rtf(dir.Path(), {"-q", "-W", "-o", "-", "-"}, setup);
  EXPECT_TRUE(FailedWith(r,
                         "Cannot keep a copy of \"<stdin>\" in the temporary folder "
                         "\"/nonexistent/acip-tmp\" ($TMPDIR): No such file or directory"));
  setup.environment = {"TMPDIR=" + tmp.Path()};
  setup.input = std::string(1 << 20, 'K');
  setup.fileSizeLimit = 1 << 16;
  r = RunAcip2rtf(dir.Path(), {"-q", "--to", "tei", "-o", "/dev/null", "-"}, setup);
  EXPECT_TRUE(FailedWith(r, "Cannot keep a copy of \"<stdin>\" in the temporary folder \"" +
                                tmp.Path() + "\" ($TMPDIR): File too large"));
  EXPECT_TRUE(TmpEmpty());
}

// The glyph format refuses an output that is a table; so does every other.
TEST_F(StandardStreamsTest, EveryFormatRefusesToWriteOverATable) {
  dir.Write("in.acp", "KA\n");
  for (const char* format : kFormats) {
    SCOPED_TRACE(format);
    const ProgramResult r =
        RunAcip2rtf(dir.Path(), {"-T", ".", "--to", format, "-o", "Prefix.txt", "in.acp"});
    EXPECT_TRUE(FailedWith(r, "Cannot create file \"Prefix.txt\": it is a table file"));
    EXPECT_TRUE(Unchanged(dir.Path("Prefix.txt"), "K a"));
  }
}

}  // namespace

namespace {

// Output arrives while standard input is still open: neither stream is
// kept whole in a file before the conversion goes on.
TEST_F(StandardStreamsTest, StandardOutputComesAsTheInputIsRead) {
  const std::string text = dir.Read("big.acp");
  for (const char* format : {"ltibetan-rtf", "text"}) {
    SCOPED_TRACE(format);
    int in[2];
    int out[2];
    ASSERT_EQ(0, ::pipe(in));
    ASSERT_EQ(0, ::pipe(out));
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
      ::execl(ACIP2RTF_PATH, ACIP2RTF_PATH, "-q", "-T", dir.Path().c_str(), "--to", format, "-o",
              "-", "-", static_cast<char*>(nullptr));
      ::_exit(121);
    }
    ::close(in[0]);
    ::close(out[1]);
    // The whole text, the pipe kept open.
    std::thread writer([&] {
      for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(in[1], text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
      }
    });
    struct pollfd ready = {out[0], POLLIN, 0};
    EXPECT_EQ(1, ::poll(&ready, 1, 20000)) << "no output while the input is open";
    std::string document;
    char block[65536];
    std::thread reader([&] {
      for (ssize_t n; (n = ::read(out[0], block, sizeof block)) > 0;) {
        document.append(block, static_cast<std::size_t>(n));
      }
    });
    writer.join();
    ::close(in[1]);
    reader.join();
    ::close(out[0]);
    int status = 0;
    ASSERT_EQ(pid, ::waitpid(pid, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const ProgramResult file =
        RunAcip2rtf(dir.Path(), {"-q", "-T", ".", "--to", format, "-o", "f", "big.acp"});
    EXPECT_EQ(dir.Read("f"), document);
  }
}

}  // namespace
