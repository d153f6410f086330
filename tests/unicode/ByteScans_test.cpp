// Each of the reader's byte scans equals its twin that goes byte by byte,
// over random bytes rich in the bytes they look for, at every alignment.
#include "unicode/ByteScans.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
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

// Text of the readers of EWTS and of Unicode Tibetan: EWTS letters and signs,
// the UTF-8 of Tibetan characters and of others, cut anywhere.
std::vector<unsigned char> TibetanBytes(std::mt19937& random, std::size_t n) {
  static const std::string kPieces[] = {"ka",
                                        "sh",
                                        "+",
                                        ".",
                                        "'",
                                        "~M`",
                                        "-I",
                                        "?",
                                        "`",
                                        "~",
                                        "q",
                                        "x",
                                        "Q",
                                        "X",
                                        "@",
                                        "[",
                                        "{",
                                        " ",
                                        "/",
                                        "\n",
                                        "\xE0\xBD\x80",
                                        "\xE0\xBD\xB2",
                                        "\xE0\xBE\x90",
                                        "\xE0\xBE\xBC",
                                        "\xE0\xBC\x8B",
                                        "\xE0\xBC\xB9",
                                        "\xE0\xBF\x86",
                                        "\xE0\xBD",
                                        "\xE0",
                                        "\xBD",
                                        "\xBE",
                                        "\xC3\xA9",
                                        "\xE1\x80\x80",
                                        "\xF0\x9F\x98\x80"};
  std::vector<unsigned char> bytes;
  while (bytes.size() < n) {
    const std::string& piece = kPieces[random() % std::size(kPieces)];
    bytes.insert(bytes.end(), piece.begin(), piece.end());
  }
  bytes.resize(n + 65);
  return bytes;
}

TEST(ByteScansTest, TheReadersScansEqualTheirTwins) {
  std::mt19937 random(7);
  for (int round = 0; round < 2000; ++round) {
    const std::vector<unsigned char> bytes = TibetanBytes(random, 64);
    for (std::size_t at = 0; at < 64; ++at) {
      SCOPED_TRACE("round " + std::to_string(round) + " at " + std::to_string(at));
      ASSERT_EQ(FindTibetanRunEndsOneByOne(bytes.data() + at),
                FindTibetanRunEnds(bytes.data() + at));
      ASSERT_EQ(FindEwtsSyllableEndsOneByOne(bytes.data() + at),
                FindEwtsSyllableEnds(bytes.data() + at));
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
  // Letters and signs of U+0F40-0FBF end nothing; a tsheg, a sign of
  // another part of the block, ASCII and a lead byte alone do. Bits of the
  // text's bytes.
  static const struct {
    bool ewts;
    const char* text;
    std::uint64_t ends;
  } kRows[] = {
      {false, "\u0F56\u0F66\u0F92\u0FB2\u0F74\u0F56\u0F66\u0F0B", 1u << 21},
      {false, "\u0F40\u0F39", 1u << 3},
      {false, "\u0F40\u0FC6", 1u << 3},
      {false, "\u0F40 \u0F40", 1u << 3},
      {false, "\u0F40\xE0", 1u << 3},
      {false, "\u0F40\xBD\xBE\u00E9", 1u << 5},
      {false, "a\u0F40b", (1u << 0) | (1u << 4)},
      {true, "bsgrubs pa", 1u << 7},
      {true, "g.yang+'i~M`?/", 1u << 13},
      {true, "kaqa", 1u << 2},
      {true, "kha\xE0\xBD", (1u << 3) | (1u << 4)},
      {true, "Kha[x]", (1u << 3) | (1u << 4) | (1u << 5)},
      {true, "Q@X`", (1u << 0) | (1u << 1)},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.text);
    unsigned char bytes[80] = {};
    const std::size_t n = std::strlen(row.text);
    std::memcpy(bytes, row.text, n);
    const std::uint64_t ends =
        row.ewts ? FindEwtsSyllableEndsOneByOne(bytes) : FindTibetanRunEndsOneByOne(bytes);
    EXPECT_EQ(ends & ((std::uint64_t{1} << n) - 1), row.ends);
  }
}

}  // namespace
