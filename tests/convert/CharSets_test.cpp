#include "convert/CharSets.h"

#include <gtest/gtest.h>

namespace {

int Size(const CharSet& set) {
  int n = 0;
  for (int c = 0; c < 256; ++c) n += InSet(set, static_cast<unsigned char>(c));
  return n;
}

TEST(CharSetsTest, Members) {
  static const struct {
    const char* name;
    const CharSet& set;
    unsigned char c;
    bool member;
  } kCases[] = {
      {"delimiter NUL", delimiterChars, 0x00, false},
      {"delimiter 0x7F", delimiterChars, 0x7F, false},
      {"delimiter 0x80", delimiterChars, 0x80, false},
      {"delimiter 0xFF", delimiterChars, 0xFF, false},
      {"delimiter 0xB4", delimiterChars, 0xB4, true},
      {"delimiter 0x1A", delimiterChars, 0x1A, true},
      {"delimiter $", delimiterChars, '$', false},
      {"delimiter +", delimiterChars, '+', false},
      {"delimiter quote", delimiterChars, '\'', false},
      {"delimiter 0", delimiterChars, '0', true},
      {"delimiter .", delimiterChars, '.', true},
      {"delimiter [", delimiterChars, '[', true},
      {"vowel m", vowelChars, 'm', true},
      {"vowel i", vowelChars, 'i', true},
      {"vowel a", vowelChars, 'a', false},
      {"vowel M", vowelChars, 'M', false},
      {"vowel NUL", vowelChars, 0x00, false},
      {"vowel 0xFF", vowelChars, 0xFF, false},
      {"no-mark -", noMarkChars, '-', false},
      {"no-mark ]", noMarkChars, ']', true},
      {"no-mark [", noMarkChars, '[', false},
      {"no-mark 0x1A", noMarkChars, 0x1A, false},
      {"no-mark 0xB4", noMarkChars, 0xB4, true},
      {"no-mark NUL", noMarkChars, 0x00, false},
      {"no-mark 0x7F", noMarkChars, 0x7F, false},
      {"no-mark 0x80", noMarkChars, 0x80, false},
      {"copy-break LF", copyBreakChars, 10, true},
      {"copy-break >", copyBreakChars, '>', true},
      {"copy-break ]", copyBreakChars, ']', false},
      {"copy-break space", copyBreakChars, ' ', false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.member, InSet(c.set, c.c));
  }
}

TEST(CharSetsTest, Sizes) {
  EXPECT_EQ(37, Size(delimiterChars));
  EXPECT_EQ(26, Size(noMarkChars));
  EXPECT_EQ(7, Size(vowelChars));
  EXPECT_EQ(7, Size(copyBreakChars));
  EXPECT_EQ(44, Size(runEndChars));
  for (int c = 0; c < 256; ++c) {
    const auto b = static_cast<unsigned char>(c);
    EXPECT_EQ(InSet(vowelChars, b) || InSet(delimiterChars, b), InSet(runEndChars, b)) << c;
  }
  // Every no-mark character but none of the others ends a syllable.
  for (int c = 0; c < 256; ++c) {
    if (InSet(noMarkChars, static_cast<unsigned char>(c))) {
      EXPECT_TRUE(InSet(delimiterChars, static_cast<unsigned char>(c))) << c;
    }
  }
}

}  // namespace
