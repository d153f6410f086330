// acip2rtf end to end: files, standard error and exit codes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Conversion.h"
#include "tests/support/TempDir.h"

namespace {

struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs acip2rtf with args in folder cwd, stdout and stderr captured in files
// (so stderr is not a terminal).
Result RunAcip2rtf(const std::string& cwd, const std::vector<std::string>& args) {
  TempDir capture;
  const std::string outPath = capture.Path("out"), errPath = capture.Path("err");
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(cwd.c_str()) != 0) ::_exit(120);
    int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, 1);
    ::dup2(err, 2);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(ACIP2RTF_PATH));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(ACIP2RTF_PATH, argv.data());
    ::_exit(121);
  }
  int wstatus = 0;
  ::waitpid(pid, &wstatus, 0);
  Result r;
  r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  r.out = ReadFileBytes(outPath);
  r.err = ReadFileBytes(errPath);
  return r;
}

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
  Result r = RunAcip2rtf(dir.Path(), {});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(Document("k!"), dir.Read("lama.acp.rtf"));
  EXPECT_EQ(Lines({kInit[0], kInit[1], kInit[2], kInit[3], "Converted input file: 3 characters"}),
            r.err);
  EXPECT_EQ("", r.out);
}

TEST_F(Acip2rtfTest, NamesQuietAndTableFolder) {
  TempDir tables;
  tables.Write("Prefix.txt", "K q\n");
  Result r = RunAcip2rtf(dir.Path(), {"-q", "-t", tables.Path(), "lama.acp", "out.rtf"});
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
    Result r = RunAcip2rtf(dir.Path(), c.args);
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
  Result r = RunAcip2rtf(dir.Path(), {"a", "b", "c"});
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
  Result r = RunAcip2rtf(examples, {"-q", "lama.acp", out.Path("lama.rtf")});
  ASSERT_EQ(0, r.status) << r.err;
  const std::string rtf = out.Read("lama.rtf");
  EXPECT_EQ(0u, rtf.find(RtfHeader()));
  EXPECT_EQ(rtf.size() - RtfTrailer().size(), rtf.rfind(RtfTrailer()));
  EXPECT_EQ(std::string::npos, rtf.find("\\fs24 (")) << "a cluster no table holds";
  EXPECT_EQ(std::string::npos, rtf.find("\\fs20 (")) << "a cluster no table holds";
}

}  // namespace
