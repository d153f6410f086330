#include "cli/Run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "api/Convert.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::string_literals;

// No command line holds a NUL, but a name built from one may: the run names
// it whole and touches no file the part before the NUL names.
TEST(RunTest, ANameHoldingANulFailsWithoutTouchingAFile) {
  TempDir dir;
  dir.Write("in.acp", "KA");
  const std::string nulInput = dir.Path("in.acp") + "\0.x"s;
  const std::string nulOutput = dir.Path("in.acp") + "\0.rtf"s;
  const struct {
    const char* name;
    std::string input;
    std::optional<std::string> output;
    std::string refused;
  } kCases[] = {
      {"input", nulInput, std::nullopt, nulInput},
      {"output", dir.Path("in.acp"), nulOutput, nulOutput},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Options options;
    options.quiet = true;
    options.tableFolderGiven = true;
    options.tableFolder = dir.Path();
    options.inputs = {c.input};
    options.output = c.output;
    std::FILE* file = std::tmpfile();
    ASSERT_NE(nullptr, file);
    int status;
    {
      Console console(file, false);
      status = RunConversions(options, console);
    }
    EXPECT_EQ(1, status);
    EXPECT_EQ("acip2rtf: " + NameErrorMessage(c.refused) + "\n", Written(file));
    std::fclose(file);
    EXPECT_EQ("KA", dir.Read("in.acp"));
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(dir.Path()),
                               std::filesystem::directory_iterator()));
  }
}

}  // namespace
