#include "cli/Console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

TEST(ConsoleTest, LinesStandAboveTheLiveStatusLine) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(nullptr, file);
  {
    Console console(file, true);
    console.Status("Initialize File: Prefix.txt");
    console.Line("in.acp:1:1: warning: cluster in no table 'XA'");
    console.Status("Convert input file: 2000 characters converted.");
    console.Status("Converted input file: 2100 characters");
    console.Finish();
    console.Line("acip2rtf: in.acp: 1 cluster in no table: 'XA' x1");
  }
  EXPECT_EQ((std::vector<std::string>{"in.acp:1:1: warning: cluster in no table 'XA'",
                                      "Converted input file: 2100 characters",
                                      "acip2rtf: in.acp: 1 cluster in no table: 'XA' x1", ""}),
            ScreenOf(Written(file)));
  std::fclose(file);
}

TEST(ConsoleTest, PlainLinesAndEachMissingTableOnce) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(nullptr, file);
  {
    Console console(file, false);
    console.Status("Initialize File: t/Prefix.txt");
    console.TableMissing("/t/Prefix.txt");
    console.TableMissing("/t/Prefix.txt");
    console.Status("Converted input file: 0 characters");
    console.Finish();
  }
  EXPECT_EQ(
      "Initialize File: t/Prefix.txt\n"
      "acip2rtf: warning: no table file \"/t/Prefix.txt\"; its clusters fall back to Latin\n"
      "Converted input file: 0 characters\n",
      Written(file));
  std::fclose(file);
}

}  // namespace
