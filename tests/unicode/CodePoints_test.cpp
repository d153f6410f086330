// The table of marks: one relation, found from either side, and each ACIP
// mark read into its code point.
#include "unicode/CodePoints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>

#include "tests/support/UnicodeFixture.h"
#include "tests/support/Utf8.h"

namespace {

TEST(CodePointsTest, MarksAreOneRelation) {
  std::set<char32_t> codes;
  std::set<char> acip;
  std::set<std::string_view> ewts;
  for (const TibetanMark& m : kTibetanMarks) {
    SCOPED_TRACE(Shown(std::u32string(1, m.code)));
    EXPECT_TRUE(IsTibetan(m.code));
    EXPECT_TRUE(codes.insert(m.code).second) << "code point twice";
    EXPECT_EQ(MarkOf(m.code), &m);
    if (m.acip != 0) {
      EXPECT_TRUE(acip.insert(m.acip).second) << "ACIP mark twice";
      EXPECT_EQ(AcipMark(static_cast<unsigned char>(m.acip)), &m);
    }
    if (!m.ewts.empty()) {
      EXPECT_TRUE(ewts.insert(m.ewts).second) << "EWTS spelling twice";
    }
  }
  EXPECT_EQ(MarkOf(kLetterKa), nullptr);
  EXPECT_EQ(MarkOf(kTsheg + 0x100), nullptr);
  EXPECT_EQ(AcipMark('K'), nullptr);
}

TEST(CodePointsTest, AcipMarksReadAsTheirCodePoints) {
  int marks = 0;
  for (int c = 0; c < 256; ++c) {
    const std::u32string_view codes = AcipMarkCodes(static_cast<unsigned char>(c));
    if (codes.empty()) continue;
    ++marks;
    const std::string acip = std::string("KA") + static_cast<char>(c) + " KHA";
    SCOPED_TRACE(acip);
    const std::u32string text = DecodeUtf8(RunUnicode(acip).output);
    EXPECT_NE(text.find(codes), std::u32string::npos) << Shown(text);
  }
  // Those of the table and the yig mgo's two.
  EXPECT_EQ(2 + std::count_if(std::begin(kTibetanMarks), std::end(kTibetanMarks),
                              [](const TibetanMark& m) { return m.acip != 0; }),
            marks);
}

}  // namespace
