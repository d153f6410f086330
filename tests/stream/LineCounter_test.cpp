/*
 * Checks how byte offsets in a file turn into one-based line and column pairs, first on short
 * texts with different line ends and then on an 800,000-byte file. One LineCounter answers a
 * case's offsets in the order listed, so what it remembers from one query is tested by the next.
 */
#include "stream/LineCounter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "toolkit/FileErrors.h"

namespace {

TEST(LineCounterTest, LinesEndAtLfCrLfAndALoneCr) {
  static const struct {
    const char* name;
    std::string text;
    std::vector<std::int64_t> offsets;
    std::vector<LinePosition> expected;
  } kCases[] = {
      {"one line", "KA KHA", {0, 3, 5}, {{1, 1}, {1, 4}, {1, 6}}},
      {"LF", "KA\nKHA\n\nGA", {0, 3, 5, 8, 9}, {{1, 1}, {2, 1}, {2, 3}, {4, 1}, {4, 2}}},
      {"CR LF is one end", "KA\r\nKHA\r\n\r\nGA", {2, 4, 6, 11}, {{1, 3}, {2, 1}, {2, 3}, {4, 1}}},
      {"lone CR", "KA\rKHA\r\rGA", {3, 4, 8}, {{2, 1}, {2, 2}, {4, 1}}},
      {"LF CR is two ends", "KA\n\rGA", {4}, {{3, 1}}},
      {"a NUL and high bytes are columns", std::string("\0\xe9K", 3), {2}, {{1, 3}}},
      {"the same offset twice", "A\nB", {2, 2}, {{2, 1}, {2, 1}}},
      {"back to an earlier offset", "A\nB\nC", {4, 2, 0}, {{3, 1}, {2, 1}, {1, 1}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // Made once per case, not once per offset, so the rows that repeat an offset or go back to one
    // mean something.
    LineCounter lines(dir.Write("in.acp", c.text));
    for (std::size_t i = 0; i < c.offsets.size(); ++i) {
      const LinePosition at = lines.Locate(c.offsets[i]);
      EXPECT_EQ(c.expected[i].line, at.line) << "offset " << c.offsets[i];
      EXPECT_EQ(c.expected[i].column, at.column) << "offset " << c.offsets[i];
    }
  }
}

TEST(LineCounterTest, ReadsAcrossBlocksAndOpensOnlyWhenAsked) {
  TempDir dir;
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "KA KHA\r\n";  // 8 bytes a line
  LineCounter lines(dir.Write("in.acp", text));
  EXPECT_EQ((LinePosition{1, 1}), lines.Locate(0));
  EXPECT_EQ((LinePosition{50001, 4}), lines.Locate(50000 * 8 + 3));
  // Offset 799998 is the CR of the last line: a line end's bytes still belong to the line they
  // close.
  EXPECT_EQ((LinePosition{100000, 7}), lines.Locate(99999 * 8 + 6));

  LineCounter missing(dir.Path("none.acp"));  // no error until a position is asked
  EXPECT_THROW(missing.Locate(0), EFOpenError);
}

}  // namespace
