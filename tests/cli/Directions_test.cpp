// acip2rtf --from and --to acip: each file's input format, given or
// guessed and then named on its line, folders by the extensions of the
// format, the warnings of EWTS and Unicode input at their spots.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

const std::string kUnicode = "\u0F56\u0F40\u0FB2\u0F0B\u0F64\u0F72\u0F66\u0F0D\n";

TEST(DirectionsCliTest, InputFormatsAreGuessedAndNamed) {
  TempDir dir;
  dir.Write("a.ewts", "bkra shis/\n");
  dir.Write("b.txt", kUnicode);
  dir.Write("c.acp", "BKRA SHIS,\n");
  const ProgramResult r = RunAcip2rtf(dir.Path(), {"-t", "text", "a.ewts", "b.txt", "c.acp"});
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_NE(r.err.find("a.ewts -> a.ewts.txt (read as ewts)\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("b.txt -> b.txt.txt (read as unicode)\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("c.acp -> c.acp.txt\n"), std::string::npos) << r.err;
  EXPECT_EQ(dir.Read("a.ewts.txt"), kUnicode);
  EXPECT_EQ(dir.Read("b.txt.txt"), kUnicode);
  EXPECT_EQ(dir.Read("c.acp.txt"), kUnicode);
  // To ACIP, under the default name; a single file's guess has a line of its own.
  const ProgramResult one = RunAcip2rtf(dir.Path(), {"-t", "acip", "b.txt"});
  EXPECT_EQ(0, one.status) << one.err;
  EXPECT_NE(one.err.find("acip2rtf: b.txt: read as unicode\n"), std::string::npos) << one.err;
  EXPECT_EQ(dir.Read("b.txt.acip"), "BKRA SHIS,\n");
}

TEST(DirectionsCliTest, FromIsObeyedAndFoldersGiveItsExtensions) {
  TempDir dir;
  std::filesystem::create_directory(dir.Path("in"));
  dir.Write("in/a.ewts", "ka\n");
  dir.Write("in/b.wylie", "kha\n");
  dir.Write("in/c.acp", "GA\n");
  const ProgramResult r = RunAcip2rtf(dir.Path(), {"-q", "-f", "EWTS", "-t", "text", "in"});
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_EQ(dir.Read("in/a.ewts.txt"), "\u0F40\n");
  EXPECT_EQ(dir.Read("in/b.wylie.txt"), "\u0F41\n");
  EXPECT_FALSE(dir.Exists("in/c.acp.txt"));
  // Named EWTS, read as ACIP when told so.
  EXPECT_NE(
      RunAcip2rtf(dir.Path(), {"-q", "--from=acip", "-t", "text", "-o", "-", "in/a.ewts"}).out,
      "\u0F40\n");
  const ProgramResult bad = RunAcip2rtf(dir.Path(), {"-f", "wylie", "in/a.ewts"});
  EXPECT_EQ(2, bad.status);
  EXPECT_NE(bad.err.find("unknown input format 'wylie' (known: acip, ewts, unicode)"),
            std::string::npos)
      << bad.err;
}

TEST(DirectionsCliTest, SlipsOfOtherInputAreWarnedAtTheirSpots) {
  TempDir dir;
  dir.Write("a.txt", "\u0F40\n\xFF\u0F72\n");
  const ProgramResult r =
      RunAcip2rtf(dir.Path(), {"-qW", "--strict", "-f", "unicode", "-t", "ewts", "a.txt"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(r.err,
            "a.txt:2:1: warning: bytes that are no UTF-8, kept as U+FFFD '\\xFF'\n"
            "a.txt:2:2: warning: sign with no letter before it '\\xE0\\xBD\\xB2'\n"
            "acip2rtf: --strict: 2 warnings in 1 file\n");
}

// The glyph format of EWTS and Unicode input names its clusters in no table
// at the input's syllables, from a file and from standard input alike.
TEST(DirectionsCliTest, GlyphWarningsOfOtherInputNameTheInput) {
  TempDir dir;
  static const struct {
    const char* from;
    std::string text;
    const char* spots;  // of the two clusters, as "LINE:COL LINE:COL"
  } kRows[] = {
      {"ewts", "bkra shis k+k+k+ka\nzhes k+k+k+ka\n", "1:11 2:6"},
      {"unicode", "\u0F40\u0F0B\u0F40\u0F90\u0F90\u0F90\r\nab \u0F40\u0F90\u0F90\u0F90\n",
       "1:7 2:4"},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.from);
    dir.Write("in", row.text);
    const std::string spots(row.spots);
    const std::string first = spots.substr(0, spots.find(' '));
    const std::string second = spots.substr(spots.find(' ') + 1);
    for (const bool piped : {false, true}) {
      SCOPED_TRACE(piped);
      RunSetup setup;
      if (piped) setup.input = row.text;
      const ProgramResult r = RunAcip2rtf(
          dir.Path(),
          {"-qW", "-f", row.from, "-T", EXAMPLES_DIR, "-o", "out.rtf", piped ? "-" : "in"}, setup);
      EXPECT_EQ(0, r.status) << r.err;
      const std::string name = piped ? "<stdin>" : "in";
      EXPECT_EQ(r.err, name + ":" + first + ": warning: cluster in no table 'KKKK'\n" + name + ":" +
                           second + ": warning: cluster in no table 'KKKK'\n");
    }
  }
}

}  // namespace
