// acip2rtf on many files: every name an input, one engine per file, one line
// per file in the order given, and outputs refused before anything is written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/Conversion.h"
#include "tests/support/Documents.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

class BatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("Prefix.txt", "K k\nKH c\n");
    for (const char* name : {"Sanskrit.txt", "Xtras.txt", "Suffix.txt"}) dir.Write(name, "");
    // The open size markup of a.acp would carry over into b.acp in a shared engine.
    dir.Write("a.acp", "(KA KHA,");
    dir.Write("b.acp", "KHA, XA ");
    dir.Write("c.acp", "KA KA KA,");
  }

  // The document of name converted alone.
  std::string Alone(const std::string& name) {
    TempDir out;
    const ProgramResult r = RunAcip2rtf(dir.Path(), {"-q", "-o", out.Path("alone.rtf"), name});
    EXPECT_EQ(0, r.status) << r.err;
    return out.Read("alone.rtf");
  }

  std::vector<std::string> FilesIn() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
      names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir dir;
};

// Once, the second of two texts was taken as the output of the first.
TEST_F(BatchTest, TwoTextsAreBothConvertedAndNeitherIsWritten) {
  const ProgramResult r = RunAcip2rtf(dir.Path(), {"-q", "-T", ".", "a.acp", "b.acp"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("", r.err);
  EXPECT_EQ("(KA KHA,", dir.Read("a.acp"));
  EXPECT_EQ("KHA, XA ", dir.Read("b.acp"));
  EXPECT_EQ(Alone("a.acp"), dir.Read("a.acp.rtf"));
  EXPECT_EQ(Alone("b.acp"), dir.Read("b.acp.rtf"));
}

TEST_F(BatchTest, EachOutputIsTheOneOfItsFileAloneWhateverTheJobs) {
  const std::vector<std::string> names = {"a.acp", "b.acp", "c.acp"};
  std::vector<std::string> alone;
  for (const auto& n : names) alone.push_back(Alone(n));
  for (const char* jobs : {"1", "3"}) {
    SCOPED_TRACE(jobs);
    const ProgramResult r = RunAcip2rtf(dir.Path(), {"-j", jobs, "a.acp", "b.acp", "c.acp"});
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(
        "a.acp -> a.acp.rtf\n"
        "acip2rtf: b.acp: 1 cluster in no table: 'XA' x1\n"
        "b.acp -> b.acp.rtf\n"
        "c.acp -> c.acp.rtf\n"
        "3 converted, 0 failed\n",
        r.err);
    for (std::size_t i = 0; i < names.size(); ++i) {
      EXPECT_TRUE(BytesEqual(alone[i], dir.Read(names[i] + ".rtf"))) << names[i];
    }
  }
}

// The warnings of a long first file come before those of the short files
// converted beside it, though the short ones end first.
TEST_F(BatchTest, WarningsOfFilesConvertedSideBySideInTheOrderGiven) {
  std::string longText;
  for (int i = 0; i < 1000000; ++i) longText += "KA ";
  dir.Write("long.acp", longText + "TO9 XA\n");
  dir.Write("d.acp", "KA TO9 ?\n");
  static const struct {
    const char* format;
    std::string err;
  } kFormats[] = {
      {"text",
       "long.acp:1:3000003: warning: digit inside a syllable 'TO9'\n"
       "long.acp:1:3000005: warning: letter that ACIP does not use 'X'\n"
       "long.acp -> long.acp.txt\n"
       "d.acp:1:6: warning: digit inside a syllable 'TO9'\n"
       "d.acp:1:8: warning: unknown symbol '?'\n"
       "d.acp -> d.acp.txt\n"
       "b.acp:1:6: warning: letter that ACIP does not use 'X'\n"
       "b.acp -> b.acp.txt\n"
       "3 converted, 0 failed\n"},
      {"ltibetan-rtf",
       "long.acp:1:3000001: warning: cluster in no table 'TO'\n"
       "long.acp:1:3000005: warning: cluster in no table 'XA'\n"
       "long.acp -> long.acp.rtf\n"
       "d.acp:1:4: warning: cluster in no table 'TO'\n"
       "d.acp -> d.acp.rtf\n"
       "b.acp:1:6: warning: cluster in no table 'XA'\n"
       "b.acp -> b.acp.rtf\n"
       "3 converted, 0 failed\n"},
  };
  for (const auto& f : kFormats) {
    SCOPED_TRACE(f.format);
    for (int run = 0; run < 3; ++run) {
      const ProgramResult r =
          RunAcip2rtf(dir.Path(), {"-j", "3", "-W", "-t", f.format, "long.acp", "d.acp", "b.acp"});
      EXPECT_EQ(0, r.status);
      EXPECT_EQ(f.err, r.err);
    }
  }
}

// On a terminal a line below the files' lines counts the files done, and
// is gone at the end.
TEST_F(BatchTest, OnATerminalALiveLineCountsTheFiles) {
  const std::vector<std::string> args = {"-j", "2", "a.acp", "b.acp", "c.acp"};
  const ProgramResult plain = RunAcip2rtf(dir.Path(), args);
  const ProgramResult terminal = RunAcip2rtf(dir.Path(), args, RunSetup{.terminal = true});
  EXPECT_EQ(0, terminal.status);
  EXPECT_NE(std::string::npos, terminal.err.find(" of 3 files (")) << terminal.err;
  std::vector<std::string> lines = ScreenOf(plain.err);
  EXPECT_EQ(lines, ScreenOf(terminal.err));
}

TEST_F(BatchTest, AFailingFileAmongGoodOnesFailsTheRunAndNoOther) {
  const ProgramResult r =
      RunAcip2rtf(dir.Path(), {"-j", "3", "a.acp", "missing.acp", "/proc/self/mem", "c.acp"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(
      "a.acp -> a.acp.rtf\n"
      "acip2rtf: Cannot open file \"missing.acp\": No such file or directory\n"
      "acip2rtf: Cannot create file \"/proc/self/mem.rtf\": No such file or directory\n"
      "c.acp -> c.acp.rtf\n"
      "2 converted, 2 failed\n",
      r.err);
  EXPECT_EQ(Alone("a.acp"), dir.Read("a.acp.rtf"));
  EXPECT_EQ(Alone("c.acp"), dir.Read("c.acp.rtf"));
  EXPECT_FALSE(dir.Exists("missing.acp.rtf"));
}

TEST_F(BatchTest, OutputsAreCheckedBeforeAnythingIsWritten) {
  dir.Write("a.acp.rtf", "earlier");
  const std::vector<std::string> before = FilesIn();
  static const struct {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string err;
  } kCases[] = {
      {"-o with two inputs",
       {"-o", "out.rtf", "a.acp", "b.acp"},
       2,
       "acip2rtf: option '-o' needs exactly one input FILE, but 2 were given\n"
       "Try 'acip2rtf --help' for more information.\n"},
      {"one file twice",
       {"b.acp", "a.acp", "./a.acp"},
       2,
       "acip2rtf: inputs \"a.acp\" and \"./a.acp\" would both be written to \"./a.acp.rtf\"\n"},
      {"standard input twice",
       {"-", "-"},
       2,
       "acip2rtf: inputs \"<stdin>\" and \"<stdin>\" would both be written to \"<stdout>\"\n"},
      {"an output that is another input",
       {"a.acp", "a.acp.rtf"},
       1,
       "acip2rtf: Cannot create file \"a.acp.rtf\": it is one of the input files\n"},
      {"an output that links to a table",
       {"-T", ".", "b.acp", "Prefix"},
       1,
       "acip2rtf: Cannot create file \"Prefix.rtf\": it is a table file\n"},
  };
  dir.Write("Prefix", "KA");
  ASSERT_EQ(0, ::symlink("Prefix.txt", dir.Path("Prefix.rtf").c_str()));
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const ProgramResult r = RunAcip2rtf(dir.Path(), c.args);
    EXPECT_EQ(c.status, r.status);
    EXPECT_EQ(c.err, r.err);
    EXPECT_EQ("earlier", dir.Read("a.acp.rtf"));
  }
  std::vector<std::string> after = before;
  after.push_back("Prefix");
  after.push_back("Prefix.rtf");
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, FilesIn());
}

}  // namespace
