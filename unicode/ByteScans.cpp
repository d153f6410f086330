// Each scan with SSE2 where the build has it, and its twin byte by byte.
#include "unicode/ByteScans.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

bool EndsSyllable(unsigned char c) { return c == ' ' || c == ',' || c == '\n' || c == '\r'; }

}  // namespace

std::uint64_t FindSyllableEndsOneByOne(const unsigned char* p) {
  std::uint64_t ends = 0;
  for (unsigned i = 0; i < 64; ++i) ends |= std::uint64_t{EndsSyllable(p[i])} << i;
  return ends;
}

const unsigned char* SkipIllegalOneByOne(const unsigned char* p, const unsigned char* end) {
  while (p != end && IsIllegalByte(*p)) ++p;
  return p;
}

std::size_t FindEitherOneByOne(const unsigned char* p, std::size_t n, unsigned char a,
                               unsigned char b) {
  std::size_t i = 0;
  while (i < n && p[i] != a && p[i] != b && p[i] != '\n' && p[i] != '\r') ++i;
  return i;
}

CommentLoad ClassifyCommentLoadOneByOne(const unsigned char* p, unsigned char open,
                                        unsigned char close) {
  CommentLoad load{0, 0};
  for (unsigned i = 0; i < 16; ++i) {
    const unsigned char c = p[i];
    const bool stop = c == open || c == close || c == '\n' || c == '\r' || c == '\t';
    load.stops |= (stop ? 1u : 0u) << i;
    load.printable |= (c >= 0x20 && c < 0x7F ? 1u : 0u) << i;
  }
  return load;
}

std::uint64_t FindTibetanRunEndsOneByOne(const unsigned char* p) {
  std::uint64_t ends = 0;
  for (unsigned i = 0; i < 64; ++i) {
    const bool goesOn =
        (p[i] & 0xC0) == 0x80 || (p[i] == 0xE0 && (p[i + 1] == 0xBD || p[i + 1] == 0xBE));
    ends |= std::uint64_t{!goesOn} << i;
  }
  return ends;
}

std::uint64_t FindEwtsSyllableEndsOneByOne(const unsigned char* p) {
  std::uint64_t ends = 0;
  for (unsigned i = 0; i < 64; ++i) ends |= std::uint64_t{!IsEwtsSyllableByte(p[i])} << i;
  return ends;
}

#if defined(__SSE2__)

std::uint64_t FindSyllableEnds(const unsigned char* p) {
  std::uint64_t ends = 0;
  for (unsigned i = 0; i < 64; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i hits = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(v, _mm_set1_epi8(','))),
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')),
                     _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))));
    ends |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(hits))} << i;
  }
  return ends;
}

const unsigned char* SkipIllegal(const unsigned char* p, const unsigned char* end) {
  // One load and one well-predicted branch per 16 bytes: the length of a run
  // is no pattern to predict.
  while (p < end) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Legal: 0x20 to 0x7E (above 0x1F as signed bytes, and no DEL), tab and line ends.
    const __m128i legal =
        _mm_or_si128(_mm_andnot_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(0x7F)),
                                      _mm_cmpgt_epi8(v, _mm_set1_epi8(0x1F))),
                     _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t')),
                                  _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')),
                                               _mm_cmpeq_epi8(v, _mm_set1_epi8('\r')))));
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(legal));
    if (mask != 0) return std::min(p + std::countr_zero(mask), end);
    p += 16;
  }
  return end;
}

std::size_t FindEither(const unsigned char* p, std::size_t n, unsigned char a, unsigned char b) {
  // Sixteen bytes at a time, the rest byte by byte.
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i hits =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(a))),
                                  _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(b)))),
                     _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')),
                                  _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))));
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
    if (mask != 0) return i + static_cast<std::size_t>(std::countr_zero(mask));
  }
  return i + FindEitherOneByOne(p + i, n - i, a, b);
}

CommentLoad ClassifyCommentLoad(const unsigned char* p, unsigned char open, unsigned char close) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i stops =
      _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(open))),
                                _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(close)))),
                   _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')),
                                             _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))),
                                _mm_cmpeq_epi8(v, _mm_set1_epi8('\t'))));
  // 0x20 to 0x7E: above 0x1F as signed bytes, and no DEL.
  const __m128i printable = _mm_andnot_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(0x7F)),
                                             _mm_cmpgt_epi8(v, _mm_set1_epi8(0x1F)));
  return CommentLoad{static_cast<unsigned>(_mm_movemask_epi8(stops)),
                     static_cast<unsigned>(_mm_movemask_epi8(printable))};
}

std::uint64_t FindTibetanRunEnds(const unsigned char* p) {
  std::uint64_t ends = 0;
  for (unsigned i = 0; i < 64; i += 16) {
    // Each byte with the one after it: a lead byte E0 ends the run unless
    // BD or BE follows.
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
    // Not a continuation byte (0x80-0xBF, below -64 as signed bytes).
    const __m128i starts = _mm_cmpgt_epi8(v, _mm_set1_epi8(-65));
    const __m128i inBlock =
        _mm_and_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xE0))),
                      _mm_or_si128(_mm_cmpeq_epi8(next, _mm_set1_epi8(static_cast<char>(0xBD))),
                                   _mm_cmpeq_epi8(next, _mm_set1_epi8(static_cast<char>(0xBE)))));
    const auto hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(inBlock, starts)));
    ends |= std::uint64_t{hits} << i;
  }
  return ends;
}

std::uint64_t FindEwtsSyllableEnds(const unsigned char* p) {
  std::uint64_t ends = 0;
  for (unsigned i = 0; i < 64; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    // Capitals folded into lower case: 0x20 set takes A-Z, and only them,
    // to a-z; a byte past ASCII stays below every letter as a signed byte.
    const __m128i folded = _mm_or_si128(v, _mm_set1_epi8(0x20));
    const __m128i letters =
        _mm_andnot_si128(_mm_or_si128(_mm_cmpeq_epi8(folded, _mm_set1_epi8('q')),
                                      _mm_cmpeq_epi8(v, _mm_set1_epi8('x'))),
                         _mm_and_si128(_mm_cmpgt_epi8(folded, _mm_set1_epi8('a' - 1)),
                                       _mm_cmplt_epi8(folded, _mm_set1_epi8('z' + 1))));
    const __m128i signs =
        _mm_or_si128(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\'')),
                                               _mm_cmpeq_epi8(v, _mm_set1_epi8('+'))),
                                  _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('.')),
                                               _mm_cmpeq_epi8(v, _mm_set1_epi8('-')))),
                     _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('~')),
                                               _mm_cmpeq_epi8(v, _mm_set1_epi8('`'))),
                                  _mm_cmpeq_epi8(v, _mm_set1_epi8('?'))));
    const auto in = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(letters, signs)));
    ends |= std::uint64_t{~in & 0xFFFFu} << i;
  }
  return ends;
}

#else

std::uint64_t FindSyllableEnds(const unsigned char* p) { return FindSyllableEndsOneByOne(p); }

std::uint64_t FindTibetanRunEnds(const unsigned char* p) { return FindTibetanRunEndsOneByOne(p); }

std::uint64_t FindEwtsSyllableEnds(const unsigned char* p) {
  return FindEwtsSyllableEndsOneByOne(p);
}

const unsigned char* SkipIllegal(const unsigned char* p, const unsigned char* end) {
  return SkipIllegalOneByOne(p, end);
}

std::size_t FindEither(const unsigned char* p, std::size_t n, unsigned char a, unsigned char b) {
  return FindEitherOneByOne(p, n, a, b);
}

CommentLoad ClassifyCommentLoad(const unsigned char* p, unsigned char open, unsigned char close) {
  return ClassifyCommentLoadOneByOne(p, open, close);
}

#endif
