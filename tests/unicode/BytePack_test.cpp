// The packed bytes are those the mask keeps, in order, for every mask.
#include "unicode/BytePack.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(BytePackTest, EveryMaskKeepsItsBytesInOrder) {
  unsigned char from[16];
  for (unsigned i = 0; i < 16; ++i) from[i] = static_cast<unsigned char>(0xA0 + i);
  for (unsigned keep = 0; keep < (1u << 16); ++keep) {
    std::string expected;
    for (unsigned i = 0; i < 16; ++i) {
      if (keep & (1u << i)) expected += static_cast<char>(from[i]);
    }
    char packed[16];
    char oneByOne[16];
    // Bits past the sixteenth change nothing.
    const std::size_t n = PackBytes(from, keep | 0xFFFF0000u, packed);
    ASSERT_EQ(expected, std::string(packed, n)) << "keep " << keep;
    ASSERT_EQ(expected, std::string(oneByOne, PackBytesOneByOne(from, keep, oneByOne)))
        << "keep " << keep;
  }
}

}  // namespace
