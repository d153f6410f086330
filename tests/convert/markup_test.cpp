// Size and bold markup.
#include <gtest/gtest.h>

#include "tests/support/Conversion.h"

namespace {

const TableFiles kTables = {{"Prefix.txt", "K k\n"}};
const std::string kSmall = "}{\\f42\\fs36 ";
const std::string kLarge = "}{\\f42\\fs48 ";

TEST(MarkupTest, SizeAndBold) {
  ExpectBodies(kTables, {
                            {"parentheses", "(KA),", kSmall + "k" + kLarge + "!"},
                            {"angle brackets", "<KA>,", kSmall + "k" + kLarge + "!"},
                            {"digit inside", "(1)", kSmall + "}{\\f3\\fs20 1" + kSmall + kLarge},
                            {"two opening", "((", kSmall + kSmall},
                            {"closing without opening", ")", kLarge},
                            {"bold on and off", "__", "\\b \\b0 "},
                            {"bold around a syllable", "_K_,", "\\b k\\b0 !"},
                            {"closing brace in LTibetan", "}K,", "k!"},
                        });
}

TEST(MarkupTest, SizeAndBoldCarryOverToTheNextRun) {
  ConversionFixture fixture(kTables);
  CConvertACIP converter;
  EXPECT_TRUE(BytesEqual(kSmall + "k" + "\\b ", fixture.Body("(K_", &converter)));
  EXPECT_TRUE(converter.State().smallSize);
  EXPECT_TRUE(converter.State().boldOn);
  // The header still opens large; the first switch is small; bold goes off.
  EXPECT_TRUE(BytesEqual("}{\\f3\\fs20 1" + kSmall + "\\b0 ", fixture.Body("1_", &converter)));
  EXPECT_FALSE(converter.State().boldOn);
  // A first-byte CR uses the large Geneva group whatever the size.
  EXPECT_TRUE(BytesEqual("}{\\f3\\fs24 \\par " + kSmall + kLarge, fixture.Body("\r)", &converter)));
  EXPECT_FALSE(converter.State().smallSize);
}

}  // namespace
