// RTF document with Unicode escapes.
#include "unicode/RtfWriter.h"

#include <string>

namespace {

// Sizes in half-points: the Tibetan text as large as the glyph documents',
// Latin at half that; small passages at two thirds.
constexpr int kTibetanSize = 48;
constexpr int kTibetanSmallSize = 32;
constexpr int kLatinSize = 24;
constexpr int kLatinSmallSize = 16;

// Tibetan in the language tables of word processors.
constexpr int kLanguageTibetan = 1105;

void AppendNumber(OutputBuffer& out, long n) {
  char digits[24];
  int len = 0;
  const bool negative = n < 0;
  unsigned long v = negative ? 0UL - static_cast<unsigned long>(n) : static_cast<unsigned long>(n);
  do {
    digits[len++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  if (negative) out.Append('-');
  while (len > 0) out.Append(digits[--len]);
}

// Writes c at p as RTF text and returns the end: printable ASCII as itself
// (escaped where RTF needs it), the rest as \uN? with N a signed 16-bit
// number, a surrogate pair past the BMP.
char* PutCodePoint(char* p, char32_t c) {
  if (c >= 0x20 && c < 0x7F) {
    if (c == '\\' || c == '{' || c == '}') *p++ = '\\';
    *p++ = static_cast<char>(c);
    return p;
  }
  if (c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) c = 0xFFFD;
  if (c > 0xFFFF) {
    c -= 0x10000;
    p = PutCodePoint(p, 0xD800 + (c >> 10));
    return PutCodePoint(p, 0xDC00 + (c & 0x3FF));
  }
  *p++ = '\\';
  *p++ = 'u';
  unsigned v = c;
  if (v >= 0x8000) {
    *p++ = '-';
    v = 0x10000 - v;
  }
  char digits[8];
  int len = 0;
  do {
    digits[len++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  while (len > 0) *p++ = digits[--len];
  *p++ = '?';
  return p;
}

void AppendLatinByte(OutputBuffer& out, char c) {
  if (c == '\\' || c == '{' || c == '}') out.Append('\\');
  out.Append(c);
}

}  // namespace

void RtfWriter::Begin() {
  out.Append("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl{\\f0\\fnil\\fcharset0 ");
  out.Append(kTibetanFont);
  out.Append(";}{\\f1\\froman\\fcharset0 ");
  out.Append(kLatinFont);
  out.Append(";}}\n{\\*\\generator acip2rtf;}\n\\pard\\plain\\f0\\af0\\lang");
  AppendNumber(out, kLanguageTibetan);
  SelectSize();
}

void RtfWriter::SelectSize() {
  const int size = small ? kTibetanSmallSize : kTibetanSize;
  out.Append("\\fs");
  AppendNumber(out, size);
  out.Append("\\afs");
  AppendNumber(out, size);
  out.Append(' ');
}

void RtfWriter::Tibetan(std::u32string_view text) {
  // Written straight into the buffer: this is most of the document.
  constexpr std::size_t kMaxPerCodePoint = 18;  // a surrogate pair of \u-NNNNN?
  constexpr std::size_t kChunk = OutputBuffer::kReserveMax / kMaxPerCodePoint;
  while (!text.empty()) {
    const std::size_t n = text.size() < kChunk ? text.size() : kChunk;
    char* const start = out.Reserve(n * kMaxPerCodePoint);
    char* p = start;
    for (std::size_t i = 0; i < n; ++i) p = PutCodePoint(p, text[i]);
    out.Commit(static_cast<std::size_t>(p - start));
    text.remove_prefix(n);
  }
}

void RtfWriter::Latin(LatinKind, std::string_view text) {
  out.Append("{\\f1\\af1\\fs");
  AppendNumber(out, small ? kLatinSmallSize : kLatinSize);
  out.Append(' ');
  for (char c : text) AppendLatinByte(out, c);
  out.Append('}');
}

void RtfWriter::LineEnd(std::string_view eol) {
  out.Append("\\par");
  out.Append(eol);
}

void RtfWriter::Mark(Passage passage, bool on, char) {
  if (passage == Passage::kBold) {
    if (on == bold) return;
    bold = on;
    out.Append(on ? "\\b\\ab " : "\\b0\\ab0 ");
    return;
  }
  if (on == small) return;
  small = on;
  SelectSize();
}

void RtfWriter::End() {
  out.Append("}\n");
  out.Flush();
}
