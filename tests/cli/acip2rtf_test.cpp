// acip2rtf end to end: files, standard error and exit codes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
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

// The tables missing from the folder are named with their full paths.
std::string MissingTable(const std::string& folder, const std::string& name) {
  return "acip2rtf: warning: no table file \"" + std::filesystem::canonical(folder).string() + "/" +
         name + "\"; its clusters fall back to Latin";
}

TEST_F(Acip2rtfTest, ConvertsTheDefaultFileAndPrintsEveryStatusText) {
  ProgramResult r = RunAcip2rtf(dir.Path(), {});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(Document("k!"), dir.Read("lama.acp.rtf"));
  EXPECT_EQ(Lines({kInit[0], kInit[1], MissingTable(dir.Path(), "Sanskrit.txt"), kInit[2],
                   MissingTable(dir.Path(), "Xtras.txt"), kInit[3],
                   MissingTable(dir.Path(), "Suffix.txt"), "Converted input file: 3 characters"}),
            r.err);
  EXPECT_EQ("", r.out);
}

TEST_F(Acip2rtfTest, NamesQuietAndTableFolder) {
  TempDir tables;
  tables.Write("Prefix.txt", "K q\n");
  for (const char* name : {"Sanskrit.txt", "Xtras.txt", "Suffix.txt"}) tables.Write(name, "");
  ProgramResult r =
      RunAcip2rtf(dir.Path(), {"-q", "-T", tables.Path(), "-o", "out.rtf", "lama.acp"});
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
    bool tablesRead;  // the input could be read, so the tables were
  } kCases[] = {
      {"missing input",
       {"none.acp"},
       "acip2rtf: Cannot open file \"none.acp\": No such file or directory",
       false},
      {"missing input in a missing folder",
       {"-o", "out.rtf", "no/none.acp"},
       "acip2rtf: Cannot open file \"no/none.acp\": No such file or directory",
       false},
      {"output in a missing folder",
       {"-o", "no/out.rtf", "lama.acp"},
       "acip2rtf: Cannot create file \"no/out.rtf\": No such file or directory",
       true},
      {"output is the input",
       {"-t", "rtf", "-o", "./lama.acp", "lama.acp"},
       "acip2rtf: Cannot create file \"./lama.acp\": it is the input file",
       true},
      {"full disk",
       {"-o", "/dev/full", "lama.acp"},
       "acip2rtf: Cannot write file \"/dev/full\": No space left on device",
       true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ProgramResult r = RunAcip2rtf(dir.Path(), c.args);
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("KA,", dir.Read("lama.acp"));
    if (!c.tablesRead) {
      EXPECT_EQ(c.error + "\n", r.err);
      continue;
    }
    // The error is the last line; only status texts stand before it.
    ASSERT_GE(r.err.size(), c.error.size() + 1);
    EXPECT_EQ(c.error + "\n", r.err.substr(r.err.size() - c.error.size() - 1));
    EXPECT_EQ(0u, r.err.find(kInit[0]));
  }
  EXPECT_FALSE(dir.Exists("none.acp.rtf"));
  EXPECT_FALSE(dir.Exists("lama.acp.rtf"));
  EXPECT_FALSE(dir.Exists("out.rtf"));
}

TEST_F(Acip2rtfTest, UsageHelpAndVersion) {
  ProgramResult r = RunAcip2rtf(dir.Path(), {"-o", "x.rtf", "lama.acp", "lama.acp"});
  EXPECT_EQ(2, r.status);
  EXPECT_EQ(
      "acip2rtf: option '-o' needs exactly one input FILE, but 2 were given\n"
      "Try 'acip2rtf --help' for more information.\n",
      r.err);
  EXPECT_FALSE(dir.Exists("x.rtf"));
  EXPECT_EQ(2, RunAcip2rtf(dir.Path(), {"--bogus"}).status);
  r = RunAcip2rtf(dir.Path(), {"--help"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(0u, r.out.find("Usage: acip2rtf"));
  r = RunAcip2rtf(dir.Path(), {"--version"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(0u, r.out.find("acip2rtf "));
  EXPECT_FALSE(dir.Exists("lama.acp.rtf"));
}

TEST_F(Acip2rtfTest, StandardInputAndOutput) {
  for (const char* name : {"Sanskrit.txt", "Xtras.txt", "Suffix.txt"}) dir.Write(name, "");
  const RunSetup stdin{"KA,KA,"};
  static const struct {
    const char* name;
    std::vector<std::string> args;
  } kCases[] = {
      {"dash reads stdin and writes stdout", {"-"}},
      {"-o - writes stdout", {"-o", "-", "-"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const ProgramResult r = RunAcip2rtf(dir.Path(), c.args, stdin);
    EXPECT_TRUE(Succeeded(r, 6));
    EXPECT_EQ(Document("k!k!"), r.out);
  }
  ProgramResult r = RunAcip2rtf(dir.Path(), {"-q", "-o", "-", "lama.acp"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(Document("k!"), r.out);
  EXPECT_EQ("", r.err);
  r = RunAcip2rtf(dir.Path(), {"-q", "-o", "from-stdin.rtf", "-"}, stdin);
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(Document("k!k!"), dir.Read("from-stdin.rtf"));
  EXPECT_EQ("", r.out);
  EXPECT_FALSE(dir.Exists("-.rtf"));
}

TEST_F(Acip2rtfTest, MissingTablesAreNamedOnceEachWithTheirFullPath) {
  std::filesystem::create_directory(dir.Path("empty"));
  const ProgramResult r = RunAcip2rtf(dir.Path(), {"-q", "-T", "empty", "lama.acp"});
  EXPECT_EQ(0, r.status);
  const std::string folder = std::filesystem::canonical(dir.Path()).string() + "/empty/";
  std::string expected;
  for (const char* name : {"Prefix.txt", "Sanskrit.txt", "Xtras.txt", "Suffix.txt"}) {
    expected += "acip2rtf: warning: no table file \"" + folder + name +
                "\"; its clusters fall back to Latin\n";
  }
  EXPECT_EQ(expected, r.err);
  // The conversion goes on as without tables.
  EXPECT_EQ(Document("}{\\f3\\fs24 (KA)}{\\f42\\fs48 !"), dir.Read("lama.acp.rtf"));
  EXPECT_EQ(1, RunAcip2rtf(dir.Path(), {"-q", "--strict", "-T", "empty", "lama.acp"}).status);
}

// A tables folder that is not there is a slip of the command line, not a
// reason to convert without tables.
TEST_F(Acip2rtfTest, AMissingTablesFolderIsAUsageError) {
  const ProgramResult r = RunAcip2rtf(dir.Path(), {"-T", "none", "lama.acp"});
  EXPECT_EQ(2, r.status);
  EXPECT_EQ(
      "acip2rtf: the tables folder 'none' is not a folder\n"
      "Try 'acip2rtf --help' for more information.\n",
      r.err);
  EXPECT_FALSE(dir.Exists("lama.acp.rtf"));
}

// -t is --to, as in other converters; without it -o's extension decides.
TEST_F(Acip2rtfTest, TheFormatByNameOrByTheOutputsExtension) {
  static const struct {
    std::vector<std::string> args;
    const char* output;
    const char* start;
  } kCases[] = {
      {{"-t", "HTML", "lama.acp"}, "lama.acp.html", "<!DOCTYPE html>"},
      {{"-o", "out.htm", "lama.acp"}, "out.htm", "<!DOCTYPE html>"},
      {{"-o", "out.TXT", "lama.acp"}, "out.TXT", "\u0F40"},
      {{"-t", "unicode-rtf", "lama.acp"}, "lama.acp.unicode.rtf", "{\\rtf1"},
      {{"-o", "out.rtf", "lama.acp"}, "out.rtf", "{\\rtf1\\mac"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.output);
    const ProgramResult r = RunAcip2rtf(dir.Path(), c.args);
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ(0u, dir.Read(c.output).find(c.start)) << dir.Read(c.output).substr(0, 40);
  }
  // Used as the tables folder, as -t once was, it is refused with a hint.
  const ProgramResult r = RunAcip2rtf(dir.Path(), {"-t", ".", "lama.acp"});
  EXPECT_EQ(2, r.status);
  EXPECT_NE(std::string::npos, r.err.find("the tables folder is given with -T")) << r.err;
}

// --strict fails a run with a warning of any kind; the documents are written.
TEST_F(Acip2rtfTest, StrictFailsARunWithAnyWarning) {
  for (const char* name : {"Sanskrit.txt", "Xtras.txt", "Suffix.txt"}) dir.Write(name, "");
  dir.Write("unknown.acp", "XA KA,");
  dir.Write("digit.acp", "KA TO9,");
  dir.Write("note.acp", "BDAG ");
  static const struct {
    const char* name;
    std::vector<std::string> args;
    int status;
  } kCases[] = {
      {"glyphs, every cluster in a table", {"lama.acp"}, 0},
      {"a cluster in no table", {"unknown.acp"}, 1},
      {"a cluster in no table, listed", {"-W", "unknown.acp"}, 1},
      {"Unicode, no slip", {"-t", "text", "lama.acp"}, 0},
      {"a slip of the input", {"-t", "text", "digit.acp"}, 1},
      {"a note is no warning", {"--warn=all", "-t", "text", "note.acp"}, 0},
      {"one file of many", {"-t", "text", "lama.acp", "digit.acp"}, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"-q"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(0, RunAcip2rtf(dir.Path(), args).status) << "without --strict";
    args.insert(args.begin(), "--strict");
    const ProgramResult r = RunAcip2rtf(dir.Path(), args);
    EXPECT_EQ(c.status, r.status) << r.err;
    // A failure says why in one line, -q as it is.
    EXPECT_EQ(c.status == 1, r.err.find("acip2rtf: --strict: ") != std::string::npos) << r.err;
  }
  EXPECT_FALSE(dir.Read("digit.acp.txt").empty());
  dir.Write("two.acp", "KA TO9 TA8,");
  ProgramResult r =
      RunAcip2rtf(dir.Path(), {"-q", "--strict", "-t", "text", "lama.acp", "digit.acp", "two.acp"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("acip2rtf: --strict: 3 warnings in 2 files\n", r.err);
  std::filesystem::create_directory(dir.Path("empty"));
  r = RunAcip2rtf(dir.Path(), {"-q", "--strict", "-T", "empty", "lama.acp"});
  EXPECT_EQ(1, r.status);
  EXPECT_NE(std::string::npos, r.err.find(", and a table file missing\n")) << r.err;
}

// Run bare in a folder without lama.acp, it says how it is used.
TEST(Acip2rtfBareTest, NoFileAndNoLamaAcpIsAUsageLine) {
  TempDir empty;
  const ProgramResult r = RunAcip2rtf(empty.Path(), {});
  EXPECT_EQ(2, r.status);
  EXPECT_EQ(
      "Usage: acip2rtf [OPTION]... [FILE]...\n"
      "acip2rtf: no FILE given, and no lama.acp here to convert\n"
      "Try 'acip2rtf --help' for more information.\n",
      r.err);
  // Named, a missing file is an open error as ever.
  EXPECT_EQ(1, RunAcip2rtf(empty.Path(), {"lama.acp"}).status);
}

// Off a terminal, --progress gives at most a line a percent.
TEST_F(Acip2rtfTest, ProgressOffATerminalIsALinePerPercentAtMost) {
  std::string text;
  while (text.size() < 600000) text += "KA KHA GA NGA,\n";
  dir.Write("long.acp", text);
  const ProgramResult r = RunAcip2rtf(dir.Path(), {"--progress", "-t", "text", "long.acp"});
  EXPECT_EQ(0, r.status);
  int lines = 0;
  int last = -1;
  for (std::size_t at = r.err.find(" converted. ("); at != std::string::npos;
       at = r.err.find(" converted. (", at + 1)) {
    const int percent = std::stoi(r.err.substr(at + 13));
    EXPECT_GT(percent, last);
    last = percent;
    ++lines;
  }
  EXPECT_EQ(100, last);
  EXPECT_GT(lines, 50);  // the steps are there, not only the end
  EXPECT_LE(lines, 100);
}

// A redirected stderr gets no progress lines unless --progress; a terminal
// gets them in one line rewritten in place, with the share done.
TEST_F(Acip2rtfTest, ProgressOnlyOnATerminalOrWhenAskedFor) {
  std::string text;
  while (text.size() < 9999) text += "KA ";
  dir.Write("long.acp", text + "\n");
  const std::string end = "Converted input file: 10000 characters\n";
  ProgramResult r = RunAcip2rtf(dir.Path(), {"-t", "text", "long.acp"});
  EXPECT_EQ(end, r.err);
  r = RunAcip2rtf(dir.Path(), {"--progress", "-t", "text", "long.acp"});
  EXPECT_EQ(
      "Convert input file: 2000 characters converted. (20%)\n"
      "Convert input file: 4000 characters converted. (40%)\n"
      "Convert input file: 6000 characters converted. (60%)\n"
      "Convert input file: 8000 characters converted. (80%)\n"
      "Convert input file: 10000 characters converted. (100%)\n" +
          end,
      r.err);
  // Standard input has its size once it is kept for the conversion.
  r = RunAcip2rtf(dir.Path(), {"--progress", "-t", "text", "-o", "out.txt", "-"},
                  RunSetup{dir.Read("long.acp")});
  EXPECT_EQ(0u, r.err.find("Convert input file: 2000 characters converted. (20%)\n")) << r.err;
  r = RunAcip2rtf(dir.Path(), {"-t", "text", "long.acp"}, RunSetup{.terminal = true});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(0u, r.err.find("\rConvert input file: 2000 characters converted. (20%)\x1b[K"))
      << r.err;
  std::string lastLine = "\r";  // appended: GCC 12's -O3 warns of a chain of +
  lastLine.append(end, 0, end.size() - 1).append("\x1b[K\n");
  EXPECT_EQ(lastLine, r.err.substr(r.err.rfind('\r')));
  EXPECT_EQ("", RunAcip2rtf(dir.Path(), {"-q", "--progress", "-t", "text", "long.acp"}).err);
}

// A font configuration of one folder; renamed, its fonts take the glyph
// fonts' family names.
std::string FontConfig(const TempDir& dir, const std::string& fonts, bool renamed) {
  std::string config = "<?xml version=\"1.0\"?>\n<fontconfig><dir>" + fonts + "</dir><cachedir>" +
                       dir.Path("cache") + "</cachedir>";
  if (renamed) {
    config +=
        "<match target=\"scan\"><edit name=\"family\" mode=\"assign\" binding=\"same\">"
        "<string>LTibetan</string><string>LTibetanExtension</string><string>LMantra</string>"
        "</edit></match>";
  }
  return dir.Write("fonts.conf", config + "</fontconfig>\n");
}

// Any TrueType font of this machine; "" when there is none.
std::string AnyFontFile() {
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator("/usr/share/fonts", error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->path().extension() == ".ttf") return it->path().string();
  }
  return "";
}

// Without the glyph fonts, the glyph RTF shows Latin letters: one line says
// so at the end, whatever the number of files, and names the Unicode formats.
TEST_F(Acip2rtfTest, MissingGlyphFontsAreNamedOncePerRun) {
  for (const char* name : {"Sanskrit.txt", "Xtras.txt", "Suffix.txt"}) dir.Write(name, "");
  dir.Write("b.acp", "KA,");
  TempDir fonts;
  const std::string none = "FONTCONFIG_FILE=" + FontConfig(fonts, fonts.Path(), false);
  const std::string notice =
      "acip2rtf: note: the fonts LTibetan, LTibetanExtension and LMantra are not installed here, "
      "so the RTF shows Latin letters in their place; -t unicode-rtf, html or text write Unicode "
      "Tibetan\n";
  static const struct {
    const char* name;
    std::vector<std::string> args;
    bool notice;
  } kCases[] = {
      {"one file", {"lama.acp"}, true},
      {"many files, once", {"lama.acp", "b.acp"}, true},
      {"quiet", {"-q", "lama.acp"}, false},
      {"a Unicode format", {"-t", "html", "lama.acp"}, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const ProgramResult r =
        RunAcip2rtf(dir.Path(), c.args, RunSetup{.environment = {"ACIP_LTIBETAN_FONTS", none}});
    EXPECT_EQ(0, r.status);
    // The last line, where it is seen.
    EXPECT_EQ(c.notice ? r.err.size() - notice.size() : std::string::npos, r.err.find(notice))
        << r.err;
    EXPECT_EQ(r.err.find(notice), r.err.rfind(notice));
  }
  // Not a warning of the input.
  EXPECT_EQ(0, RunAcip2rtf(dir.Path(), {"--strict", "lama.acp"},
                           RunSetup{.environment = {"ACIP_LTIBETAN_FONTS=missing"}})
                   .status);
  EXPECT_EQ(std::string::npos, RunAcip2rtf(dir.Path(), {"lama.acp"}).err.find("note:"));
  // A value it does not know is said, not taken silently.
  const ProgramResult yes = RunAcip2rtf(dir.Path(), {"-q", "lama.acp"},
                                        RunSetup{.environment = {"ACIP_LTIBETAN_FONTS=yes"}});
  EXPECT_EQ(0, yes.status);
  EXPECT_EQ(
      "acip2rtf: warning: ACIP_LTIBETAN_FONTS is \"yes\", neither \"installed\" nor "
      "\"missing\"; fontconfig is asked\n",
      yes.err);

  const std::string font = AnyFontFile();
  if (font.empty()) GTEST_SKIP() << "no font to stand for the glyph fonts";
  std::filesystem::copy_file(font, fonts.Path("glyphs.ttf"));
  const std::string renamed = "FONTCONFIG_FILE=" + FontConfig(fonts, fonts.Path(), true);
  const ProgramResult r = RunAcip2rtf(dir.Path(), {"lama.acp"},
                                      RunSetup{.environment = {"ACIP_LTIBETAN_FONTS", renamed}});
  EXPECT_EQ(std::string::npos, r.err.find("note:")) << r.err;
}

// Lines end at LF, CR LF and a lone CR; columns count bytes from 1.
TEST_F(Acip2rtfTest, ClustersInNoTableAreCountedAndLocated) {
  dir.Write("spots.acp", "XA KA\r\nXI KA QA\nKA\rXU KA ");
  const auto spots = [](const std::string& file) {
    return Lines({
        file + ":1:1: warning: cluster in no table 'XA'",
        file + ":2:1: warning: cluster in no table 'XI'",
        file + ":2:7: warning: cluster in no table 'QA'",
        file + ":4:1: warning: cluster in no table 'XU'",
    });
  };
  ProgramResult r = RunAcip2rtf(dir.Path(), {"-q", "-W", "spots.acp"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(spots("spots.acp"), r.err.substr(r.err.find("spots.acp:")));
  const std::string document = dir.Read("spots.acp.rtf");

  // Inputs that cannot be read twice give the same spots and document.
  r = RunAcip2rtf(dir.Path(), {"-q", "-W", "-o", "stdin.rtf", "-"},
                  RunSetup{dir.Read("spots.acp")});
  EXPECT_EQ(spots("<stdin>"), r.err.substr(r.err.find("<stdin>:")));
  EXPECT_EQ(document, dir.Read("stdin.rtf"));
  ASSERT_EQ(0, ::mkfifo(dir.Path("pipe").c_str(), 0600));
  std::thread writer([&] {
    std::ofstream pipe(dir.Path("pipe"), std::ios::binary);
    pipe << dir.Read("spots.acp");
  });
  r = RunAcip2rtf(dir.Path(), {"-q", "-W", "-o", "pipe.rtf", "pipe"});
  writer.join();
  EXPECT_EQ(spots("pipe"), r.err.substr(r.err.find("pipe:")));
  EXPECT_EQ(document, dir.Read("pipe.rtf"));

  // Without -q: one summary line, the five most frequent first.
  dir.Write("many.acp", "QA QA QA XI XI ZA BA CA DA KA ");
  r = RunAcip2rtf(dir.Path(), {"-T", ".", "many.acp"});
  EXPECT_TRUE(Succeeded(r, 30));
  EXPECT_EQ(
      "acip2rtf: many.acp: 9 clusters in no table: 'QA' x3, 'XI' x2, 'BA' x1, 'CA' x1, "
      "'DA' x1, ...\n",
      r.err.substr(r.err.rfind("acip2rtf: many.acp")));
  EXPECT_EQ(std::string::npos, r.err.find(": warning: cluster")) << "spots only with -W";

  // The document is the same with -W, which lists the clusters instead of
  // counting them.
  const std::string plain = dir.Read("many.acp.rtf");
  r = RunAcip2rtf(dir.Path(), {"-W", "many.acp"});
  ASSERT_EQ(0, r.status);
  EXPECT_EQ(plain, dir.Read("many.acp.rtf"));
  EXPECT_NE(std::string::npos, r.err.find("many.acp:1:1: warning: cluster in no table 'QA'\n"));
  EXPECT_EQ(std::string::npos, r.err.find(" in no table: ")) << r.err;
}

// The table folder: -t, then $ACIP_TABLES, then the current directory when
// it holds a table file, then the examples of an installed program.
TEST(Acip2rtfTablesTest, FolderOfTheOptionEnvironmentCurrentDirectoryOrInstalledExamples) {
  TempDir prefix;
  const std::filesystem::path bin = std::filesystem::path(prefix.Path()) / INSTALL_BINDIR;
  std::filesystem::create_directories(bin);
  std::filesystem::copy_file(ACIP2RTF_PATH, bin / "acip2rtf");
  const std::string installed = (bin / "acip2rtf").string();
  const std::filesystem::path examples =
      std::filesystem::path(prefix.Path()) / INSTALL_DOCDIR / "examples";
  std::filesystem::create_directories(examples);
  TempDir installedTables;
  std::filesystem::copy_file(installedTables.Write("Prefix.txt", "K i\n"), examples / "Prefix.txt");
  TempDir here, environment, option;
  here.Write("lama.acp", "KA,");
  environment.Write("Prefix.txt", "K e\n");
  option.Write("Prefix.txt", "K o\n");

  const std::string latin = "}{\\f3\\fs24 (KA)}{\\f42\\fs48 !";
  static const struct {
    const char* name;
    bool installedProgram;
    bool tablesHere;
    bool environmentSet;
    bool optionGiven;
    std::string body;
  } kCases[] = {
      {"the build's program: no examples", false, false, false, false, latin},
      {"the installed examples", true, false, false, false, "i!"},
      {"the current directory first", true, true, false, false, "h!"},
      {"$ACIP_TABLES before it", true, true, true, false, "e!"},
      {"-t before all", true, true, true, true, "o!"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.tablesHere) here.Write("Prefix.txt", "K h\n");
    std::vector<std::string> args = {"-u", "ACIP_TABLES"};
    if (c.environmentSet) args.push_back("ACIP_TABLES=" + environment.Path());
    args.push_back(c.installedProgram ? installed : std::string(ACIP2RTF_PATH));
    args.push_back("-q");
    if (c.optionGiven) args.insert(args.end(), {"-T", option.Path()});
    const ProgramResult r = RunProgram("/usr/bin/env", here.Path(), args);
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ(Document(c.body), here.Read("lama.acp.rtf"));
  }
}

// The man page is written by hand: it must keep up with --help.
TEST(Acip2rtfManPageTest, NamesEveryOptionOfTheHelp) {
  const std::string page = ReadFileBytes(MAN_PAGE);
  ASSERT_FALSE(page.empty());
  TempDir dir;
  const std::string help = RunAcip2rtf(dir.Path(), {"--help"}).out;
  std::istringstream lines(help);
  int options = 0;
  for (std::string line; std::getline(lines, line);) {
    const std::size_t start = line.find_first_not_of(' ');
    const std::size_t dashes = line.find("--");
    if (start == std::string::npos || line[start] != '-' || dashes == std::string::npos) continue;
    const std::string name = line.substr(dashes + 2, line.find_first_of(" =", dashes) - dashes - 2);
    EXPECT_NE(std::string::npos, page.find("\\fB\\-\\-" + name + "\\fR")) << name;
    ++options;
  }
  EXPECT_LE(8, options);
}

// The shipped tables cover the shipped text: no cluster falls back to Latin.
TEST(Acip2rtfExampleTest, TheShippedExampleConvertsWithoutLatinFallback) {
  const std::string examples = EXAMPLES_DIR;
  if (!std::filesystem::exists(examples + "/lama.acp")) GTEST_SKIP() << "no examples";
  TempDir out;
  ProgramResult r = RunAcip2rtf(examples, {"-q", "-o", out.Path("lama.rtf"), "lama.acp"});
  ASSERT_EQ(0, r.status) << r.err;
  const std::string rtf = out.Read("lama.rtf");
  EXPECT_EQ(0u, rtf.find(RtfHeader()));
  EXPECT_EQ(rtf.size() - RtfTrailer().size(), rtf.rfind(RtfTrailer()));
  EXPECT_EQ(std::string::npos, rtf.find("\\fs24 (")) << "a cluster no table holds";
  EXPECT_EQ(std::string::npos, rtf.find("\\fs20 (")) << "a cluster no table holds";
}

// A name holding a line end or an escape sequence is quoted as a shell reads
// it back, so that it neither splits a line nor reaches the terminal; other
// names stay bare.
TEST_F(Acip2rtfTest, NamesWithControlBytesAreQuotedInEveryLine) {
  std::filesystem::create_directory(dir.Path("in"));
  dir.Write("in/a\x1b[31mb.acp", "KA XQO\n");
  dir.Write("in/lama.acp", "KA\n");
  const ProgramResult batch = RunAcip2rtf(dir.Path(), {"-W", "-T", ".", "in"});
  EXPECT_EQ(0, batch.status) << batch.err;
  EXPECT_NE(std::string::npos,
            batch.err.find("'in/a'$'\\033''[31mb.acp':1:4: warning: cluster in no table 'XQO'\n"
                           "'in/a'$'\\033''[31mb.acp' -> 'in/a'$'\\033''[31mb.acp.rtf'\n"
                           "in/lama.acp -> in/lama.acp.rtf\n"))
      << batch.err;
  EXPECT_EQ(std::string::npos, batch.err.find('\x1b'));
  EXPECT_TRUE(dir.Exists("in/a\x1b[31mb.acp.rtf"));

  std::filesystem::create_directory(dir.Path("t\nx"));
  dir.Write("t\nx/Prefix.txt", "K k\n");
  const ProgramResult tables = RunAcip2rtf(dir.Path(), {"-T", "t\nx", "lama.acp"});
  EXPECT_EQ(0, tables.status) << tables.err;
  EXPECT_EQ(0u, tables.err.find("Initialize File: 't'$'\\n''x/Prefix.txt'\n")) << tables.err;
  EXPECT_NE(std::string::npos,
            tables.err.find("acip2rtf: warning: no table file '" +
                            std::filesystem::canonical(dir.Path()).string() +
                            "/t'$'\\n''x/Sanskrit.txt'; its clusters fall back to Latin\n"))
      << tables.err;

  const ProgramResult missing = RunAcip2rtf(dir.Path(), {"x\ny.acp"});
  EXPECT_TRUE(FailedWith(missing, "Cannot open file 'x'$'\\n''y.acp': No such file or directory"));
}

}  // namespace
