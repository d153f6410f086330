// acip2rtf --to text, unicode-rtf, html and ewts: default names, the warnings
// (listed with -W, the notes too with --warn=all, else one summary line),
// exit codes, and no table files needed.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

// One slip of each kind the summary counts, and one note.
const std::string kInput = "BDAG TO9 ?\n\nKA KHA,\n";

class UnicodeFormatsTest : public ::testing::Test {
 protected:
  void SetUp() override { dir.Write("in.acp", kInput); }
  TempDir dir;
};

TEST_F(UnicodeFormatsTest, EachFormatGetsItsDefaultName) {
  const struct {
    const char* format;
    const char* name;
    const char* start;
  } kFormats[] = {{"text", "in.acp.txt", "\u0F56\u0F51\u0F42\u0F0B"},
                  {"unicode-rtf", "in.acp.unicode.rtf", "{\\rtf1"},
                  {"html", "in.acp.html", "<!DOCTYPE html>"},
                  {"tei", "in.acp.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TEI "},
                  {"ewts", "in.acp.ewts", "bdag to9"}};
  for (const auto& f : kFormats) {
    SCOPED_TRACE(f.format);
    const ProgramResult r = RunAcip2rtf(dir.Path(), {"--to", f.format, "in.acp"});
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ(0u, dir.Read(f.name).rfind(f.start, 0));
    // No table file is looked for.
    EXPECT_EQ(std::string::npos, r.err.find("table")) << r.err;
  }
}

TEST_F(UnicodeFormatsTest, WithoutWarnOneSummaryLine) {
  const ProgramResult r = RunAcip2rtf(dir.Path(), {"--to=text", "in.acp"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(
      "Converted input file: 20 characters\n"
      "acip2rtf: in.acp: 2 warnings; --warn lists them\n",
      r.err);
  EXPECT_EQ("", RunAcip2rtf(dir.Path(), {"-q", "--to", "text", "in.acp"}).err);
}

TEST_F(UnicodeFormatsTest, WarnListsThemByPosition) {
  ProgramResult r = RunAcip2rtf(dir.Path(), {"-qW", "--to", "html", "in.acp"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(
      "in.acp:1:8: warning: digit inside a syllable 'TO9'\n"
      "in.acp:1:10: warning: unknown symbol '?'\n",
      r.err);
  r = RunAcip2rtf(dir.Path(), {"-q", "--warn=all", "--to", "unicode-rtf", "in.acp"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(
      "in.acp:1:1: note: prefix read where a Sanskrit stack could stand 'BD'\n"
      "in.acp:1:8: warning: digit inside a syllable 'TO9'\n"
      "in.acp:1:10: warning: unknown symbol '?'\n",
      r.err);
  EXPECT_EQ(2, RunAcip2rtf(dir.Path(), {"--warn=notes", "in.acp"}).status);
}

// The title of --title, else the input's name; standard input by the name
// the user sees, not by its spooled copy.
TEST_F(UnicodeFormatsTest, TeiHeaderNamesTheInput) {
  ProgramResult r = RunAcip2rtf(dir.Path(), {"-q", "--to", "tei", "--title", "A & B", "in.acp"});
  EXPECT_EQ(0, r.status) << r.err;
  std::string tei = dir.Read("in.acp.xml");
  EXPECT_NE(std::string::npos, tei.find("<title>A &amp; B</title>"));
  EXPECT_NE(std::string::npos, tei.find("<name type=\"file\">in.acp</name>"));

  RunSetup setup;
  setup.input = kInput;
  r = RunAcip2rtf(dir.Path(), {"-q", "--to=tei", "-"}, setup);
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_NE(std::string::npos, r.out.find("<title>&lt;stdin&gt;</title>"));
  EXPECT_NE(std::string::npos, r.out.find("<name type=\"file\">&lt;stdin&gt;</name>"));
  EXPECT_NE(std::string::npos, r.out.find("\u0F56\u0F51\u0F42\u0F0B"));
}

TEST_F(UnicodeFormatsTest, TheInputIsNeverWrittenOver) {
  const ProgramResult r = RunAcip2rtf(dir.Path(), {"--to", "text", "-o", "in.acp", "in.acp"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(kInput, dir.Read("in.acp"));
}

}  // namespace
