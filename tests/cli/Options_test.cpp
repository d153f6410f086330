#include "cli/Options.h"

#include <gtest/gtest.h>

namespace {

using Action = Options::Action;
using Names = std::vector<std::string>;

TEST(OptionsTest, Parses) {
  static const struct {
    const char* name;
    Names args;
    Action action;
    Names inputs;
    std::string output;  // "" when -o is not given
    std::string tables;  // "<none>" when -T is not given
    bool quiet, warn;
    int jobs;
  } kCases[] = {
      {"defaults", {}, Action::kConvert, {"lama.acp"}, "", "<none>", false, false, 0},
      {"every name is an input",
       {"a.acp", "b.rtf"},
       Action::kConvert,
       {"a.acp", "b.rtf"},
       "",
       "<none>",
       false,
       false,
       0},
      {"output", {"-o", "x.rtf", "a"}, Action::kConvert, {"a"}, "x.rtf", "<none>", false, false, 0},
      {"output forms",
       {"--output=x", "a", "-oy"},
       Action::kConvert,
       {"a"},
       "y",
       "<none>",
       false,
       false,
       0},
      {"quiet and warn combined",
       {"-qW", "a"},
       Action::kConvert,
       {"a"},
       "",
       "<none>",
       true,
       true,
       0},
      {"long flags",
       {"--quiet", "--warn"},
       Action::kConvert,
       {"lama.acp"},
       "",
       "<none>",
       true,
       true,
       0},
      {"tables", {"-T", "/", "a"}, Action::kConvert, {"a"}, "", "/", false, false, 0},
      {"tables forms",
       {"--tables=/tmp", "-T/"},
       Action::kConvert,
       {"lama.acp"},
       "",
       "/",
       false,
       false,
       0},
      {"empty tables folder", {"-T", ""}, Action::kConvert, {"lama.acp"}, "", "", false, false, 0},
      {"jobs", {"-j", "4", "-qj2"}, Action::kConvert, {"lama.acp"}, "", "<none>", true, false, 2},
      {"jobs long", {"--jobs=16"}, Action::kConvert, {"lama.acp"}, "", "<none>", false, false, 16},
      {"options after names", {"a", "-q"}, Action::kConvert, {"a"}, "", "<none>", true, false, 0},
      {"-- ends options", {"--", "-q"}, Action::kConvert, {"-q"}, "", "<none>", false, false, 0},
      {"a lone dash is a name",
       {"-", "-o", "-"},
       Action::kConvert,
       {"-"},
       "-",
       "<none>",
       false,
       false,
       0},
      {"help", {"a", "--help"}, Action::kHelp, {"a"}, "", "<none>", false, false, 0},
      {"version", {"-V"}, Action::kVersion, {}, "", "<none>", false, false, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Options o = ParseOptions(c.args);
    EXPECT_EQ(c.action, o.action) << o.error;
    EXPECT_EQ(c.inputs, o.inputs);
    EXPECT_EQ(c.output, o.output.value_or(""));
    EXPECT_EQ(c.tables, o.tableFolderGiven ? o.tableFolder : "<none>");
    EXPECT_EQ(c.quiet, o.quiet);
    EXPECT_EQ(c.warn, o.warn);
    EXPECT_EQ(c.jobs, o.jobs);
    EXPECT_EQ("ltibetan-rtf", o.format->name);
  }
}

TEST(OptionsTest, RunFlags) {
  Options o =
      ParseOptions({"-r", "--strict", "--progress", "--output-dir=out", "--ext", "TXT,.acp"});
  EXPECT_EQ(Action::kConvert, o.action) << o.error;
  EXPECT_TRUE(o.recursive && o.strict && o.progress);
  EXPECT_EQ("out", o.outputDir.value_or(""));
  EXPECT_EQ((Names{".txt", ".acp"}), o.extensions);
  o = ParseOptions({});
  EXPECT_FALSE(o.recursive || o.strict || o.progress || o.outputDir);
  EXPECT_EQ((Names{".acp", ".act", ".ace", ".inc"}), o.extensions);
}

// -t is --to; without it the format follows the extension of -o.
TEST(OptionsTest, FormatByNameOrOutputExtension) {
  static const struct {
    Names args;
    const char* format;
  } kCases[] = {
      {{"-t", "html"}, "html"},
      {{"-tTXT"}, "text"},
      {{"--to=HTM"}, "html"},
      {{"--to", "Unicode-RTF"}, "unicode-rtf"},
      {{"--to", "rtf"}, "ltibetan-rtf"},
      {{"-o", "out.html"}, "html"},
      {{"-o", "out.HTM"}, "html"},
      {{"-o", "dir.x/out.txt"}, "text"},
      {{"-o", "out.unicode.rtf"}, "unicode-rtf"},
      {{"-o", "out.rtf"}, "ltibetan-rtf"},
      {{"-o", "out.xml"}, "tei"},
      {{"-o", "out.EWTS"}, "ewts"},
      {{"-t", "XML"}, "tei"},
      {{"-o", "out.tei"}, "tei"},
      {{"-o", "dir.x/out"}, "ltibetan-rtf"},
      {{"-t", "text", "-o", "out.md"}, "text"},
      {{"-o", "-"}, "ltibetan-rtf"},
      {{"-t", "text", "-o", "out.html"}, "text"},
      {{"-o", "out.html", "--to", "unicode-rtf"}, "unicode-rtf"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Options o = ParseOptions(c.args);
    ASSERT_EQ(Action::kConvert, o.action) << o.error;
    EXPECT_EQ(c.format, o.format->name);
  }
}

TEST(OptionsTest, OutputNames) {
  Options o = ParseOptions({"a.acp", "-", "dir/b"});
  EXPECT_EQ("a.acp.rtf", OutputFor(o, "a.acp"));
  EXPECT_EQ("-", OutputFor(o, "-"));
  EXPECT_EQ("dir/b.rtf", OutputFor(o, "dir/b"));
  o = ParseOptions({"--to", "ltibetan-rtf", "-o", "out", "a.acp"});
  EXPECT_EQ(Action::kConvert, o.action);
  EXPECT_EQ("out", OutputFor(o, "a.acp"));
  // No two formats share a default name.
  const struct {
    const char* format;
    const char* output;
  } kUnicode[] = {{"text", "a.acp.txt"},
                  {"unicode-rtf", "a.acp.unicode.rtf"},
                  {"html", "a.acp.html"},
                  {"tei", "a.acp.xml"},
                  {"ewts", "a.acp.ewts"}};
  for (const auto& u : kUnicode) {
    EXPECT_EQ(u.output, OutputFor(ParseOptions({"--to", u.format, "a.acp"}), "a.acp"));
  }
  o = ParseOptions({"--output-dir", "out/", "-t", "text"});
  EXPECT_EQ("out/b.acp.txt", OutputFor(o, "texts/b.acp"));
  EXPECT_EQ("out/sub/b.acp.txt", OutputFor(o, "texts/sub/b.acp", "sub/b.acp"));
  EXPECT_EQ("-", OutputFor(o, "-"));
}

TEST(OptionsTest, WarnAllAddsTheNotes) {
  EXPECT_FALSE(ParseOptions({"-W"}).notes);
  const Options o = ParseOptions({"--warn=all"});
  EXPECT_TRUE(o.warn);
  EXPECT_TRUE(o.notes);
  EXPECT_EQ("option '--warn' takes no value but 'all'", ParseOptions({"--warn=yes"}).error);
}

TEST(OptionsTest, UsageErrors) {
  static const struct {
    Names args;
    std::string error;
  } kCases[] = {
      {{"-o", "x", "a", "b"}, "option '-o' needs exactly one input FILE, but 2 were given"},
      {{"-x"}, "unknown option '-x'"},
      {{"-qx"}, "unknown option '-x'"},
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"--quiet=yes"}, "option '--quiet' takes no value"},
      {{"-T"}, "option '-T' needs a folder"},
      {{"-t"}, "option '-t' needs a format"},
      {{"-T", "/nonexistent"}, "the tables folder '/nonexistent' is not a folder"},
      {{"--tables=/dev/null"}, "the tables folder '/dev/null' is not a folder"},
      {{"-t", "/"},
       "unknown format '/' (known: ltibetan-rtf, text, unicode-rtf, html, tei, ewts, acip); "
       "the tables folder is given with -T"},
      {{"-o", "x", "--output-dir", "d"}, "options '-o' and '--output-dir' exclude each other"},
      {{"-o", "x", "/"}, "option '-o' needs an input FILE, but '/' is a folder; use --output-dir"},
      {{"--output-dir="}, "option '--output-dir' needs a folder"},
      {{"--ext", "acp,"}, "option '--ext' needs extensions, such as 'acp,txt'"},
      {{"--ext=."}, "option '--ext' needs extensions, such as 'acp,txt'"},
      {{"--output"}, "option '--output' needs a file name"},
      {{"-j", "0"}, "option '-j' needs a number from 1 to 1024"},
      {{"--jobs=4x"}, "option '--jobs' needs a number from 1 to 1024"},
      {{"--to", "pdf"},
       "unknown format 'pdf' (known: ltibetan-rtf, text, unicode-rtf, html, tei, ewts, acip)"},
      {{"--strict=yes"}, "option '--strict' takes no value"},
      {{"--to"}, "option '--to' needs a format"},
      {{"-o", "out.md"},
       "option '-o': no format has the extension '.md'; give it with --to (ltibetan-rtf, text, "
       "unicode-rtf, html, tei, ewts, acip)"},
      {{"-o", "dir/OUT.PDF"},
       "option '-o': no format has the extension '.PDF'; give it with --to (ltibetan-rtf, text, "
       "unicode-rtf, html, tei, ewts, acip)"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.error);
    const Options o = ParseOptions(c.args);
    EXPECT_EQ(Action::kUsageError, o.action);
    EXPECT_EQ(c.error, o.error);
  }
}

}  // namespace
