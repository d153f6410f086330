// Size and bold markup.
#include <gtest/gtest.h>

#include "tests/support/Conversion.h"

namespace {

const TableFiles kTables = {{"Prefix.txt", "K k\n"}};

TEST(MarkupTest, SizeAndBold) {
  ExpectBodies(kTables,
               {
                   {"parentheses", "(KA),", kTibSmall + "k" + kTib + "!"},
                   {"angle brackets", "<KA>,", kTibSmall + "k" + kTib + "!"},
                   {"digit inside", "(1)", kTibSmall + "}{\\f3\\fs20 1" + kTibSmall + kTib},
                   {"two opening", "((", kTibSmall + kTibSmall},
                   {"closing without opening", ")", kTib},
                   {"bold on and off", "__", "\\b \\b0 "},
                   {"bold around a syllable", "_K_,", "\\b k\\b0 !"},
                   {"closing brace in LTibetan", "}K,", "k!"},
               });
}

TEST(MarkupTest, SizeAndBoldCarryOverToTheNextRun) {
  ConversionFixture fixture(kTables);
  CConvertACIP converter;
  EXPECT_TRUE(BytesEqual(kTibSmall + "k" + "\\b ", fixture.Body("(K_", &converter)));
  EXPECT_TRUE(converter.State().smallSize);
  EXPECT_TRUE(converter.State().boldOn);
  // The header still opens large; the first switch is small; bold goes off.
  EXPECT_TRUE(BytesEqual("}{\\f3\\fs20 1" + kTibSmall + "\\b0 ", fixture.Body("1_", &converter)));
  EXPECT_FALSE(converter.State().boldOn);
  // A first-byte CR uses the large Geneva group whatever the size.
  EXPECT_TRUE(
      BytesEqual("}{\\f3\\fs24 \\par " + kTibSmall + kTib, fixture.Body("\r)", &converter)));
  EXPECT_FALSE(converter.State().smallSize);
}

}  // namespace
