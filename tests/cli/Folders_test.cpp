// acip2rtf on folders: the texts a folder gives (-r, --ext), never a hidden
// file or an output of an earlier run, and --output-dir mirroring the tree.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

class FoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {"texts/sub/deeper", "texts/.git"}) {
      std::filesystem::create_directories(dir.Path(folder));
    }
    for (const char* name :
         {"texts/a.acp", "texts/B.ACT", "texts/sub/c.inc", "texts/sub/deeper/d.ace",
          "texts/notes.md", "texts/x.txt", "texts/.hidden.acp", "texts/.git/e.acp"}) {
      dir.Write(name, "KA KHA,\n");
    }
    // Outputs of earlier runs, in several formats; "b.txt" beside "b" too.
    for (const char* name : {"texts/a.acp.rtf", "texts/a.acp.txt", "texts/a.acp.unicode.rtf",
                             "texts/x.txt.txt", "texts/sub/c.inc.html", "texts/b", "texts/b.txt",
                             "texts/gone.acp.txt", "texts/.a.acp.txt.Xy12Ab34"}) {
      dir.Write(name, "an output");
    }
  }

  // err without the notes of what folders skipped, which
  // SaysWhatItSkippedAndKeepsFolderNamesApart checks.
  static std::string WithoutSkipNotes(const std::string& err) {
    std::string kept;
    std::size_t start = 0;
    while (start < err.size()) {
      const std::size_t end = std::min(err.find('\n', start), err.size() - 1) + 1;
      const std::string line = err.substr(start, end - start);
      if (!line.starts_with("acip2rtf: note: folder ")) kept += line;
      start = end;
    }
    return kept;
  }

  // The per-file lines of a run: the files it converted, in its order.
  static std::string Converted(const std::vector<std::string>& pairs) {
    std::string lines;
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
      lines += pairs[i] + " -> " + pairs[i + 1] + "\n";
    }
    return lines + std::to_string(pairs.size() / 2) + " converted, 0 failed\n";
  }

  TempDir dir;
};

TEST_F(FoldersTest, AFolderGivesItsTextsInTheOrderOfTheirNames) {
  static const struct {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> converted;  // input, output, ...
  } kCases[] = {
      {"the ACIP extensions in any case",
       {"-t", "text", "texts"},
       {"texts/B.ACT", "texts/B.ACT.txt", "texts/a.acp", "texts/a.acp.txt"}},
      {"-r descends, a trailing slash is the same folder",
       {"-r", "-t", "text", "texts/"},
       {"texts/B.ACT", "texts/B.ACT.txt", "texts/a.acp", "texts/a.acp.txt", "texts/sub/c.inc",
        "texts/sub/c.inc.txt", "texts/sub/deeper/d.ace", "texts/sub/deeper/d.ace.txt"}},
      {"--ext replaces the extensions",
       {"-r", "--ext", "INC,.md", "-t", "html", "texts"},
       {"texts/notes.md", "texts/notes.md.html", "texts/sub/c.inc", "texts/sub/c.inc.html"}},
      {"a text's output is no text, whatever --ext says",
       {"--ext", "txt,rtf,html", "-t", "text", "texts"},
       {"texts/x.txt", "texts/x.txt.txt"}},
      {"folders and files in the order given",
       {"-t", "text", "texts/sub/deeper/d.ace", "texts", "texts/x.txt"},
       {"texts/sub/deeper/d.ace", "texts/sub/deeper/d.ace.txt", "texts/B.ACT", "texts/B.ACT.txt",
        "texts/a.acp", "texts/a.acp.txt", "texts/x.txt", "texts/x.txt.txt"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const ProgramResult r = RunAcip2rtf(dir.Path(), c.args);
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(Converted(c.converted), WithoutSkipNotes(r.err));
    for (std::size_t i = 1; i < c.converted.size(); i += 2) {
      EXPECT_NE(std::string::npos, dir.Read(c.converted[i]).find("\u0F40")) << c.converted[i];
    }
  }
  EXPECT_EQ("an output", dir.Read("texts/a.acp.unicode.rtf"));
  EXPECT_EQ("an output", dir.Read("texts/a.acp.rtf"));
}

TEST_F(FoldersTest, OutputDirMirrorsTheTreeAndIsNeverAnInput) {
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    const ProgramResult r = RunAcip2rtf(
        dir.Path(), {"-r", "-t", "html", "--output-dir", "texts/html", "texts", "texts/x.txt"});
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(
        Converted({"texts/B.ACT", "texts/html/B.ACT.html", "texts/a.acp", "texts/html/a.acp.html",
                   "texts/sub/c.inc", "texts/html/sub/c.inc.html", "texts/sub/deeper/d.ace",
                   "texts/html/sub/deeper/d.ace.html", "texts/x.txt", "texts/html/x.txt.html"}),
        WithoutSkipNotes(r.err));
  }
  EXPECT_EQ(0u, dir.Read("texts/html/sub/deeper/d.ace.html").find("<!DOCTYPE html>"));
  EXPECT_EQ("an output", dir.Read("texts/sub/c.inc.html"));

  // A folder that cannot be made fails its files alone.
  dir.Write("file", "");
  const ProgramResult r =
      RunAcip2rtf(dir.Path(), {"-t", "text", "--output-dir", "file/x", "texts"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(
      "acip2rtf: Cannot create file \"file/x/B.ACT.txt\": Not a directory\n"
      "acip2rtf: Cannot create file \"file/x/a.acp.txt\": Not a directory\n"
      "0 converted, 2 failed\n",
      WithoutSkipNotes(r.err));
}

// A folder's run names what it left alone in one line; two folders into one
// --output-dir whose files would meet keep their folders' names there.
TEST_F(FoldersTest, SaysWhatItSkippedAndKeepsFolderNamesApart) {
  ProgramResult r = RunAcip2rtf(dir.Path(), {"-t", "text", "texts"});
  EXPECT_EQ(0, r.status);
  EXPECT_NE(std::string::npos,
            r.err.find("acip2rtf: note: folder \"texts\": skipped 3 other files (not .acp .act "
                       ".ace .inc), 1 folder (-r searches it)\n"))
      << r.err;
  r = RunAcip2rtf(dir.Path(), {"-r", "--ext", "acp,ace,act,inc,md", "-t", "text", "texts"});
  EXPECT_NE(std::string::npos,
            r.err.find("note: folder \"texts\": skipped 2 other files (not .acp .ace .act .inc "
                       ".md)\n"))
      << r.err;
  EXPECT_EQ("", RunAcip2rtf(dir.Path(), {"-q", "-t", "text", "texts"}).err);

  std::filesystem::create_directories(dir.Path("py/coll"));
  dir.Write("py/coll/a.acp", "KHA\n");
  dir.Write("py/coll/B.ACT", "GA\n");
  r = RunAcip2rtf(dir.Path(), {"-q", "-t", "text", "--output-dir", "out", "texts", "py/coll/",
                               "texts/sub/c.inc"});
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_EQ(dir.Read("texts/a.acp.txt"), dir.Read("out/texts/a.acp.txt"));
  EXPECT_NE(dir.Read("out/texts/a.acp.txt"), dir.Read("out/coll/a.acp.txt"));
  EXPECT_TRUE(dir.Exists("out/coll/B.ACT.txt"));
  EXPECT_TRUE(dir.Exists("out/sub/c.inc.txt"));
  // Without a meeting, the names are as they were.
  r = RunAcip2rtf(dir.Path(), {"-q", "-t", "text", "--output-dir", "out2", "texts", "py"});
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_TRUE(dir.Exists("out2/a.acp.txt"));
  EXPECT_FALSE(dir.Exists("out2/texts"));
}

TEST_F(FoldersTest, AFolderWithoutTextsIsAWarningAndAMissingInputAnError) {
  std::filesystem::create_directory(dir.Path("empty"));
  ProgramResult r = RunAcip2rtf(dir.Path(), {"-t", "text", "empty", "missing.acp", "texts/sub"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(
      "acip2rtf: warning: no text in folder \"empty\" (.acp .act .ace .inc; -r searches its "
      "folders)\n"
      "acip2rtf: Cannot open file \"missing.acp\": No such file or directory\n"
      "texts/sub/c.inc -> texts/sub/c.inc.txt\n"
      "1 converted, 1 failed\n",
      WithoutSkipNotes(r.err));
  r = RunAcip2rtf(dir.Path(), {"-q", "-r", "--ext", "xyz", "texts"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("acip2rtf: warning: no text in folder \"texts\" (.xyz)\n", r.err);
  EXPECT_EQ(1, RunAcip2rtf(dir.Path(), {"-q", "--strict", "--ext", "xyz", "texts"}).status);
}

// Of a folder, only regular files are read: a pipe would wait for a writer
// and a link to /dev/zero never end, so they are skipped with a warning, as
// is a link to nothing; a name that is no text's is not looked at, even
// when it cannot be (a link loop); one that is fails as a file that cannot
// be opened.
TEST_F(FoldersTest, OnlyRegularFilesOfAFolderAreRead) {
  std::filesystem::create_directory(dir.Path("odd"));
  dir.Write("odd/good.acp", "KA KHA,\n");
  ASSERT_EQ(0, ::mkfifo(dir.Path("odd/fifo.acp").c_str(), 0600));
  std::filesystem::create_symlink("/dev/zero", dir.Path("odd/zero.acp"));
  std::filesystem::create_symlink("gone.acp", dir.Path("odd/dangling.acp"));
  std::filesystem::create_symlink("loop", dir.Path("odd/loop"));
  std::filesystem::create_symlink("gone", dir.Path("odd/notes"));
  RunSetup setup;
  setup.fileSizeLimit = 1 << 20;  // an endless output fails instead of filling the disk
  // A run that waits on the pipe is ended.
  const std::vector<std::string> run = {"10", ACIP2RTF_PATH, "-t", "text", "odd"};
  ProgramResult r = RunProgram("/usr/bin/timeout", dir.Path(), run, setup);
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(
      "acip2rtf: warning: skipped \"odd/dangling.acp\": a link that leads nowhere\n"
      "acip2rtf: warning: skipped \"odd/fifo.acp\": it is not a regular file\n"
      "odd/good.acp -> odd/good.acp.txt\n"
      "acip2rtf: warning: skipped \"odd/zero.acp\": it is not a regular file\n"
      "1 converted, 0 failed\n",
      r.err);
  EXPECT_EQ(1, RunProgram("/usr/bin/timeout", dir.Path(),
                          {"10", ACIP2RTF_PATH, "-q", "--strict", "-t", "text", "odd"}, setup)
                   .status);

  std::filesystem::create_symlink("loop.acp", dir.Path("odd/loop.acp"));
  r = RunProgram("/usr/bin/timeout", dir.Path(), {"10", ACIP2RTF_PATH, "-q", "-t", "text", "odd"},
                 setup);
  EXPECT_EQ(1, r.status);
  EXPECT_NE(std::string::npos,
            r.err.find("acip2rtf: Cannot open file \"odd/loop.acp\": Too many levels of "
                       "symbolic links\n"))
      << r.err;
}

}  // namespace
