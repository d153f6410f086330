// acip2rtf end to end: files, standard error and exit codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/Documents.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

std::string Lines(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

const char* kInit[] = {"Initialize File: Prefix.txt", "Initialize File: Sanskrit.txt",
                       "Initialize File: Xtras.txt", "Initialize File: Suffix.txt"};

class Acip2rtfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("Prefix.txt", "K k\n");
    dir.Write("lama.acp", "KA,");
  }
  TempDir dir;
};

TEST_F(Acip2rtfTest, ConvertsTheDefaultFileAndPrintsEveryStatusText) {
  ProgramResult r = RunAcip2rtf(dir.Path(), {});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(Document("k!"), dir.Read("lama.acp.rtf"));
  EXPECT_EQ(Lines({kInit[0], kInit[1], kInit[2], kInit[3], "Converted input file: 3 characters"}),
            r.err);
  EXPECT_EQ("", r.out);
}

TEST_F(Acip2rtfTest, NamesQuietAndTableFolder) {
  TempDir tables;
  tables.Write("Prefix.txt", "K q\n");
  ProgramResult r = RunAcip2rtf(dir.Path(), {"-q", "-t", tables.Path(), "lama.acp", "out.rtf"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("", r.err);
  EXPECT_EQ(Document("q!"), dir.Read("out.rtf"));
  EXPECT_FALSE(dir.Exists("lama.acp.rtf"));

  r = RunAcip2rtf(dir.Path(), {"--tables", tables.Path() + "/", "lama.acp"});
  EXPECT_EQ(0, r.status);
  EXPECT_NE(std::string::npos, r.err.find("Initialize File: " + tables.Path() + "/Prefix.txt\n"));
  EXPECT_EQ(Document("q!"), dir.Read("lama.acp.rtf"));
}

TEST_F(Acip2rtfTest, FileErrorsExitOneWithOneLineNamingTheFile) {
  static const struct {
    const char* name;
    std::vector<std::string> args;
    std::string error;
  } kCases[] = {
      {"missing input",
       {"none.acp"},
       "acip2rtf: Cannot open file \"none.acp\": No such file or directory"},
      {"input is a folder", {"."}, "acip2rtf: Cannot open file \".\": Is a directory"},
      {"output in a missing folder",
       {"lama.acp", "no/out.rtf"},
       "acip2rtf: Cannot create file \"no/out.rtf\": No such file or directory"},
      {"output is the input",
       {"lama.acp", "./lama.acp"},
       "acip2rtf: Cannot create file \"./lama.acp\": it is the input file"},
      {"full disk",
       {"lama.acp", "/dev/full"},
       "acip2rtf: Cannot write file \"/dev/full\": No space left on device"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ProgramResult r = RunAcip2rtf(dir.Path(), c.args);
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("KA,", dir.Read("lama.acp"));
    // The error is the last line; only status texts stand before it.
    ASSERT_GE(r.err.size(), c.error.size() + 1);
    EXPECT_EQ(c.error + "\n", r.err.substr(r.err.size() - c.error.size() - 1));
    EXPECT_EQ(0u, r.err.find(kInit[0]));
  }
  EXPECT_FALSE(dir.Exists("none.acp.rtf"));
  EXPECT_FALSE(dir.Exists("lama.acp.rtf"));
}

TEST_F(Acip2rtfTest, UsageHelpAndVersion) {
  ProgramResult r = RunAcip2rtf(dir.Path(), {"a", "b", "c"});
  EXPECT_EQ(2, r.status);
  EXPECT_EQ("acip2rtf: too many file names\nTry 'acip2rtf --help' for more information.\n", r.err);
  EXPECT_EQ(2, RunAcip2rtf(dir.Path(), {"--bogus"}).status);
  r = RunAcip2rtf(dir.Path(), {"--help"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(0u, r.out.find("Usage: acip2rtf"));
  r = RunAcip2rtf(dir.Path(), {"--version"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(0u, r.out.find("acip2rtf "));
  EXPECT_FALSE(dir.Exists("lama.acp.rtf"));
}

// The shipped tables cover the shipped text: no cluster falls back to Latin.
TEST(Acip2rtfExampleTest, TheShippedExampleConvertsWithoutLatinFallback) {
  const std::string examples = EXAMPLES_DIR;
  if (!std::filesystem::exists(examples + "/lama.acp")) GTEST_SKIP() << "no examples";
  TempDir out;
  ProgramResult r = RunAcip2rtf(examples, {"-q", "lama.acp", out.Path("lama.rtf")});
  ASSERT_EQ(0, r.status) << r.err;
  const std::string rtf = out.Read("lama.rtf");
  EXPECT_EQ(0u, rtf.find(RtfHeader()));
  EXPECT_EQ(rtf.size() - RtfTrailer().size(), rtf.rfind(RtfTrailer()));
  EXPECT_EQ(std::string::npos, rtf.find("\\fs24 (")) << "a cluster no table holds";
  EXPECT_EQ(std::string::npos, rtf.find("\\fs20 (")) << "a cluster no table holds";
}

}  // namespace
