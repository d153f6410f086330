// Inputs that cannot be read: missing, a directory, and a file whose reads
// fail. A failed read is an error, never the end of the input.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "convert/CConvertACIP.h"
#include "stream/MyFileStream.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/StatusRecorder.h"
#include "tests/support/TempDir.h"
#include "toolkit/FileErrors.h"

namespace {

// Reading a process's memory file at an unmapped address fails with EIO;
// address 0 is never mapped.
constexpr const char* kUnreadable = "/proc/self/mem";

class InputFaults : public ::testing::Test {
 protected:
  void SetUp() override { dir.Write("Prefix.txt", kPrefix); }

  // Converts with the engine; returns the error thrown, "" when none was.
  std::string EngineError(const std::string& input, RecordingHost* host) {
    CConvertACIP converter;
    converter.SetTableFolder(dir.Path());
    try {
      converter.Convert(input, dir.Path("out.rtf"), *host);
    } catch (const EFileStreamError& e) {
      EXPECT_EQ(input, e.FileName());
      return e.what();
    }
    return "";
  }

  static bool ShowedEndOfInput(const std::vector<std::string>& statuses) {
    for (const auto& s : statuses) {
      if (s.rfind("Converted input file: ", 0) == 0) return true;
    }
    return false;
  }

  static constexpr const char* kPrefix = "K q\n";
  TempDir dir;
};

TEST_F(InputFaults, MissingInputCreatesNoOutput) {
  EXPECT_TRUE(FailedWith(RunAcip2rtf(dir.Path(), {"missing.acp"}),
                         OpenErrorMessage("missing.acp", "No such file or directory")));
  EXPECT_FALSE(dir.Exists("missing.acp.rtf"));
  RecordingHost host("", "");
  EXPECT_EQ(OpenErrorMessage(dir.Path("missing.acp"), "No such file or directory"),
            EngineError(dir.Path("missing.acp"), &host));
  EXPECT_FALSE(dir.Exists("out.rtf"));
}

// The command line takes a folder for its texts; the engine takes no folder.
TEST_F(InputFaults, DirectoryIsNoInput) {
  std::filesystem::create_directory(dir.Path("texts"));
  EXPECT_EQ(
      "acip2rtf: warning: no text in folder \"texts\" (.acp .act .ace .inc; -r searches its "
      "folders)\n",
      RunAcip2rtf(dir.Path(), {"-q", "texts"}).err);
  EXPECT_FALSE(dir.Exists("texts.rtf"));
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path("texts")));
  RecordingHost host("", "");
  EXPECT_EQ(OpenErrorMessage(dir.Path("texts"), "Is a directory"),
            EngineError(dir.Path("texts"), &host));
  EXPECT_FALSE(dir.Exists("out.rtf"));
}

TEST_F(InputFaults, FailedFirstReadIsAnErrorNotAnEmptyInput) {
  const std::string message = ReadErrorMessage(kUnreadable, "Input/output error");
  const ProgramResult r = RunAcip2rtf(dir.Path(), {"-T", ".", "-o", "out.rtf", kUnreadable});
  EXPECT_TRUE(FailedWith(r, message));
  EXPECT_EQ(std::string::npos, r.err.find("Converted input file"));

  RecordingHost host("", "");
  EXPECT_EQ(message, EngineError(kUnreadable, &host));
  EXPECT_FALSE(ShowedEndOfInput(host.statuses));
  EXPECT_TRUE(Unchanged(dir.Path("Prefix.txt"), kPrefix));
}

// The readable page is followed by a hole in the address space: the stream
// reads the page and then meets a failing read in the middle of its input.
TEST_F(InputFaults, FailedReadAfterDataIsAnErrorNotTheEnd) {
  const long page = ::sysconf(_SC_PAGESIZE);
  void* map = ::mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(MAP_FAILED, map);
  auto* bytes = static_cast<unsigned char*>(map);
  std::memset(bytes, 'K', page);
  ASSERT_EQ(0, ::munmap(bytes + page, page));
  const auto start = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(bytes));

  StatusRecorder reporter;
  MyFileStream input(kUnreadable, kFmOpenReadShared, &reporter);
  input.SetPos(start);
  for (long i = 0; i < page; ++i) ASSERT_EQ('K', input.ReadChar()) << i;
  EXPECT_EQ(start + page, input.GetPos());
  try {
    input.ReadChar();
    ADD_FAILURE() << "the read past the page did not fail";
  } catch (const EReadError& e) {
    EXPECT_EQ(ReadErrorMessage(kUnreadable, "Input/output error"), e.what());
  }
  EXPECT_FALSE(input.AtEnd());
  EXPECT_FALSE(ShowedEndOfInput(reporter.statuses));
  ::munmap(bytes, page);
}

}  // namespace
