// UTF-8 encoding into the output buffer.
#include "unicode/DocumentWriter.h"

namespace {

// Code points encoded per reservation of the buffer, at 4 bytes each at most.
constexpr std::size_t kChunk = OutputBuffer::kReserveMax / 4;

}  // namespace

void AppendUtf8(OutputBuffer& out, std::u32string_view text) {
  while (!text.empty()) {
    const std::size_t n = text.size() < kChunk ? text.size() : kChunk;
    char* const start = out.Reserve(n * 4);
    char* p = start;
    for (std::size_t i = 0; i < n; ++i) {
      char32_t c = text[i];
      if (c < 0x80) {
        *p++ = static_cast<char>(c);
      } else if (c < 0x800) {
        *p++ = static_cast<char>(0xC0 | (c >> 6));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
      } else if (c < 0x10000) {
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
    out.Commit(static_cast<std::size_t>(p - start));
    text.remove_prefix(n);
  }
}
