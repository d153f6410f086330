// The escapes that HTML and XML text share, for the writers of both.
#ifndef ACIP_UNICODE_MARKUPESCAPE_H_
#define ACIP_UNICODE_MARKUPESCAPE_H_

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <bit>
#include <cstddef>
#include <string_view>

// The entity that stands for c in HTML and XML text and attribute values
// ("&amp;", "&lt;", "&gt;", "&quot;"); empty when c stands as it is.
constexpr std::string_view MarkupEntity(char32_t c) {
  switch (c) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '"':
      return "&quot;";
    default:
      return {};
  }
}

// The length of the run of bytes at the start of text that stand as they
// are in HTML and XML text: printable ASCII with no entity. Latin is
// written run by run, not byte by byte.
inline std::size_t PlainMarkupRun(std::string_view text) {
  std::size_t n = 0;
#if defined(__SSE2__)
  // Sixteen at a time while sixteen remain.
  for (; n + 16 <= text.size(); n += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + n));
    const __m128i printable = _mm_andnot_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(0x7F)),
                                               _mm_cmpgt_epi8(v, _mm_set1_epi8(0x1F)));
    const __m128i entity = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('&')), _mm_cmpeq_epi8(v, _mm_set1_epi8('<'))),
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('>')), _mm_cmpeq_epi8(v, _mm_set1_epi8('"'))));
    const auto stops =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(entity, printable))) ^ 0xFFFFu;
    if (stops != 0) return n + static_cast<std::size_t>(std::countr_zero(stops));
  }
#endif
  for (; n < text.size(); ++n) {
    const char c = text[n];
    if (c < 0x20 || c >= 0x7F || !MarkupEntity(static_cast<unsigned char>(c)).empty()) break;
  }
  return n;
}

#endif  // ACIP_UNICODE_MARKUPESCAPE_H_
