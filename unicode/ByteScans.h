// The document reader's scans over its bytes: each with the processor's
// vector instructions where the build has them (SSE2), beside a portable
// twin, byte by byte, that it must equal and that builds without them use.
#ifndef ACIP_UNICODE_BYTESCANS_H_
#define ACIP_UNICODE_BYTESCANS_H_

#include <cstddef>
#include <cstdint>

// Bit i set when byte i of the 64 at p ends a syllable: a space, shad or
// line-end byte. One scan finds the ends of the next several syllables, so
// that finding each is a bit count, not a load and a compare that wait for
// the end of the one before.
// REQUIRES: 64 bytes readable at p.
std::uint64_t FindSyllableEnds(const unsigned char* p);
std::uint64_t FindSyllableEndsOneByOne(const unsigned char* p);

// True for a byte that is no ACIP at all: below 0x20 but tab, LF and CR;
// DEL; past ASCII.
constexpr bool IsIllegalByte(unsigned char c) {
  return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c >= 0x7F;
}

// The first byte from p on that is no illegal byte, or end.
// REQUIRES: 16 bytes readable at any p before end.
const unsigned char* SkipIllegal(const unsigned char* p, const unsigned char* end);
const unsigned char* SkipIllegalOneByOne(const unsigned char* p, const unsigned char* end);

// The place of the first of the n bytes at p that is a, b, LF or CR; n when
// none is.
std::size_t FindEither(const unsigned char* p, std::size_t n, unsigned char a, unsigned char b);
std::size_t FindEitherOneByOne(const unsigned char* p, std::size_t n, unsigned char a,
                               unsigned char b);

// Of the 16 bytes at p (bit i for byte i): those that stop a comment's bulk
// copy (open, close, LF, CR, tab) and those that are printable (0x20-0x7E).
struct CommentLoad {
  unsigned stops;
  unsigned printable;
};
CommentLoad ClassifyCommentLoad(const unsigned char* p, unsigned char open, unsigned char close);
CommentLoad ClassifyCommentLoadOneByOne(const unsigned char* p, unsigned char open,
                                        unsigned char close);

// Of the 64 bytes at p, those that may end a run of Tibetan letters and
// signs in UTF-8 (bit i for byte i): an ASCII byte, or the lead byte of any
// character but those of U+0F40-0FBF (E0 BD xx, E0 BE xx), which hold nearly
// every letter and sign. A byte that continues a sequence ends nothing.
// REQUIRES: 65 bytes readable at p.
std::uint64_t FindTibetanRunEnds(const unsigned char* p);
std::uint64_t FindTibetanRunEndsOneByOne(const unsigned char* p);

// True for a byte that may stand in a syllable of EWTS: the letters and
// ' + . - ~ ` ?. The letters no EWTS letter or vowel begins with, read as
// they are or in lower case (q, x, Q), are no part of a syllable: they are
// kept as Latin.
constexpr bool IsEwtsSyllableByte(unsigned char c) {
  return ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '\'' || c == '+' || c == '.' ||
          c == '-' || c == '~' || c == '`' || c == '?') &&
         c != 'q' && c != 'x' && c != 'Q';
}

// Of the 64 bytes at p, those that are no byte of an EWTS syllable (bit i
// for byte i). REQUIRES: 64 bytes readable at p.
std::uint64_t FindEwtsSyllableEnds(const unsigned char* p);
std::uint64_t FindEwtsSyllableEndsOneByOne(const unsigned char* p);

#endif  // ACIP_UNICODE_BYTESCANS_H_
