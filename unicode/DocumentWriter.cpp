// UTF-8 encoding; the display aids left out of data.
#include "unicode/DocumentWriter.h"

#include <algorithm>

#include "unicode/CodePoints.h"

// The result views either the caller's text or *scratch, so it holds only while that storage lives
// and stays unchanged.
std::u32string_view WithoutDottedCircles(std::u32string_view text, std::u32string* scratch) {
  if (text.find(kDottedCircle) == std::u32string_view::npos) return text;
  scratch->assign(text);
  std::erase(*scratch, kDottedCircle);
  return *scratch;
}

void AppendUtf8(std::u32string_view text, std::string* out) {
  // Room for the longest form first, then one store per byte: appending
  // byte by byte checks the capacity each time.
  const std::size_t start = out->size();
  // Four bytes for each code point bound every branch below, so p stays valid with no further
  // growth; what *out already held is kept.
  out->resize(start + 4 * text.size());
  char* p = out->data() + start;
  for (char32_t c : text) {
    if (c < 0x80) {
      *p++ = static_cast<char>(c);
    } else if (c < 0x800) {
      *p++ = static_cast<char>(0xC0 | (c >> 6));
      *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      // Replaced before the three stores, a surrogate comes out as EF BF BD, the same bytes as the
      // last branch writes.
      if (c >= 0xD800 && c < 0xE000) c = 0xFFFD;
      *p++ = static_cast<char>(0xE0 | (c >> 12));
      *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x110000) {
      *p++ = static_cast<char>(0xF0 | (c >> 18));
      *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
      *p++ = '\xEF';
      *p++ = '\xBF';
      *p++ = '\xBD';
    }
  }
  // Cuts the unused room: one U+0F0D takes three of its four bytes.
  out->resize(static_cast<std::size_t>(p - out->data()));
}

std::string FormAfterShad(const DocumentWriter& writer, char32_t mark) {
  std::string shad;
  std::string pair;
  writer.Encode(std::u32string(1, kShad), &shad);
  const char32_t both[] = {kShad, mark};
  writer.Encode(std::u32string_view(both, 2), &pair);
  // In plain UTF-8 the pair is six bytes and the shad three, leaving the mark's three; a pair that
  // begins otherwise falls back to the mark encoded alone.
  if (pair.starts_with(shad)) return pair.substr(shad.size());
  std::string alone;
  writer.Encode(std::u32string_view(&mark, 1), &alone);
  return alone;
}
