// Each of the reader's byte scans equals its twin that goes byte by byte,
// over random bytes rich in the bytes they look for, at every alignment.
#include "unicode/ByteScans.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Bytes drawn mostly from those the scans stop at, the rest at random.
std::vector<unsigned char> Bytes(std::mt19937& random, std::size_t n) {
  static const unsigned char kStops[] = {' ', ',',  '\n', '\r', '\t', '[',  ']',  '{',  '}', 'K',
                                         'A', 0x00, 0x01, 0x1F, 0x20, 0x7E, 0x7F, 0x80, 0xFF};
  std::vector<unsigned char> bytes(n + 64);
  for (unsigned char& b : bytes) {
    b = random() % 3 == 0 ? static_cast<unsigned char>(random()) : kStops[random() % sizeof kStops];
  }
  return bytes;
}

TEST(ByteScansTest, EachScanEqualsItsTwin) {
  std::mt19937 random(31);
  for (int round = 0; round < 2000; ++round) {
    // Runs of one kind now and then, so that whole loads pass.
    std::vector<unsigned char> bytes = Bytes(random, 80);
    if (round % 4 == 0) std::memset(bytes.data() + random() % 40, 'K', 30);
    if (round % 4 == 1) std::memset(bytes.data() + random() % 40, 0x01, 30);
    const unsigned char* p = bytes.data();
    for (std::size_t at = 0; at < 64; at += 1 + random() % 5) {
      SCOPED_TRACE("round " + std::to_string(round) + " at " + std::to_string(at));
      ASSERT_EQ(FindSyllableEndsOneByOne(p + at), FindSyllableEnds(p + at));
      const unsigned char* limit = p + at + random() % 17;
      ASSERT_EQ(SkipIllegalOneByOne(p + at, limit), SkipIllegal(p + at, limit));
      // At most the bytes there are from at on.
      const std::size_t n = random() % std::min<std::size_t>(64, bytes.size() - at + 1);
      ASSERT_EQ(FindEitherOneByOne(p + at, n, '[', ']'), FindEither(p + at, n, '[', ']'));
      ASSERT_EQ(FindEitherOneByOne(p + at, n, '{', '}'), FindEither(p + at, n, '{', '}'));
      const CommentLoad load = ClassifyCommentLoad(p + at, '{', '}');
      const CommentLoad loadTwin = ClassifyCommentLoadOneByOne(p + at, '{', '}');
      ASSERT_EQ(loadTwin.stops, load.stops);
      ASSERT_EQ(loadTwin.printable, load.printable);
    }
  }
}

// The twins themselves, on what they are for.
TEST(ByteScansTest, TheTwinsFindWhatTheySay) {
  unsigned char syllables[64] = "BSGRUBS PA, ,KA\r\nGA\tNGA";
  syllables[63] = ',';
  EXPECT_EQ((1ull << 7) | (1ull << 10) | (1ull << 11) | (1ull << 12) | (1ull << 15) | (1ull << 16) |
                (1ull << 63),
            FindSyllableEndsOneByOne(syllables));
  const unsigned char illegal[32] = "\x01\x80\xFF\x7FKA";
  EXPECT_EQ(illegal + 4, SkipIllegalOneByOne(illegal, illegal + 6));
  const unsigned char text[32] = "KA KHA GA [#A]\n";
  EXPECT_EQ(10u, FindEitherOneByOne(text, 15, '[', ']'));
  EXPECT_EQ(14u, FindEitherOneByOne(text, 15, '{', '}'));
  EXPECT_EQ(14u, FindEitherOneByOne(text, 14, '{', '}'));
  const unsigned char comment[32] = "ab\t}\x01z{\nxxxxxxxx";
  const CommentLoad load = ClassifyCommentLoadOneByOne(comment, '{', '}');
  EXPECT_EQ((1u << 2) | (1u << 3) | (1u << 6) | (1u << 7), load.stops);
  EXPECT_EQ(0xFFFFu & ~((1u << 2) | (1u << 4) | (1u << 7)), load.printable);
}

}  // namespace
