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

#else

std::uint64_t FindSyllableEnds(const unsigned char* p) { return FindSyllableEndsOneByOne(p); }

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
