#include "cli/Options.h"

#include <gtest/gtest.h>

namespace {

using Action = Options::Action;

TEST(OptionsTest, Parses) {
  static const struct {
    const char* name;
    std::vector<std::string> args;
    Action action;
    std::string input, output, tables;
    bool quiet;
  } kCases[] = {
      {"defaults", {}, Action::kConvert, "lama.acp", "lama.acp.rtf", "", false},
      {"input only", {"a.acp"}, Action::kConvert, "a.acp", "a.acp.rtf", "", false},
      {"input and output", {"a.acp", "b.rtf"}, Action::kConvert, "a.acp", "b.rtf", "", false},
      {"quiet", {"-q", "a"}, Action::kConvert, "a", "a.rtf", "", true},
      {"tables", {"-t", "dir", "a"}, Action::kConvert, "a", "a.rtf", "dir", false},
      {"long tables", {"--tables", "d"}, Action::kConvert, "lama.acp", "lama.acp.rtf", "d", false},
      {"tables=", {"--tables=d/", "x"}, Action::kConvert, "x", "x.rtf", "d/", false},
      {"-tDIR", {"-tT"}, Action::kConvert, "lama.acp", "lama.acp.rtf", "T", false},
      {"options after names", {"a", "-q"}, Action::kConvert, "a", "a.rtf", "", true},
      {"-- ends options", {"--", "-q"}, Action::kConvert, "-q", "-q.rtf", "", false},
      {"a lone dash is a name", {"-"}, Action::kConvert, "-", "-.rtf", "", false},
      {"help", {"a", "--help"}, Action::kHelp, "lama.acp", "lama.acp.rtf", "", false},
      {"version", {"-V"}, Action::kVersion, "lama.acp", "lama.acp.rtf", "", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Options o = ParseOptions(c.args);
    EXPECT_EQ(c.action, o.action);
    EXPECT_EQ(c.input, o.input);
    EXPECT_EQ(c.output, o.output);
    EXPECT_EQ(c.tables, o.tableFolder);
    EXPECT_EQ(c.quiet, o.quiet);
  }
}

TEST(OptionsTest, UsageErrors) {
  static const struct {
    std::vector<std::string> args;
    std::string error;
  } kCases[] = {
      {{"a", "b", "c"}, "too many file names"},
      {{"-x"}, "unknown option '-x'"},
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"-t"}, "option '-t' needs a folder"},
  };
  for (const auto& c : kCases) {
    const Options o = ParseOptions(c.args);
    EXPECT_EQ(Action::kUsageError, o.action);
    EXPECT_EQ(c.error, o.error);
  }
}

}  // namespace
