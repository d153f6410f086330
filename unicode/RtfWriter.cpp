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

// The colours of comments (1) and folio markers (2), the HTML's.
constexpr std::string_view kColorTable =
    "{\\colortbl;\\red90\\green90\\blue90;\\red139\\green26\\blue26;}";

// Tibetan in the language tables of word processors.
constexpr int kLanguageTibetan = 1105;

void AppendNumber(OutputBuffer& out, long n) { out.Append(std::to_string(n)); }

// What the bytes written last are, for a byte that would run on into them.
enum class Before {
  kUnknown,      // the start of a piece: what comes before it is not known
  kText,         // text or a control symbol, which nothing extends
  kControlWord,  // \uN: a letter or a digit would run on into it, a space end it
};

bool RunsOn(char32_t c) {
  return c == ' ' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Appends c as RTF text: printable ASCII as itself (escaped where RTF needs
// it), the rest as \uN (with \uc0, no stand-in follows) with N a signed
// 16-bit number, a surrogate pair past the BMP. A letter, a digit or a
// space right after \uN takes the space that ends the control word; at the
// start of a piece, where what comes before is not known, it is written as
// its code (\'hh), which needs none.
void AppendCodePoint(char32_t c, Before* before, std::string* out) {
  static constexpr char kHex[] = "0123456789abcdef";
  if (c >= 0x20 && c < 0x7F) {
    if (RunsOn(c) && *before == Before::kUnknown) {
      *out += "\\'";
      *out += kHex[c >> 4];
      *out += kHex[c & 0xF];
    } else {
      if (RunsOn(c) && *before == Before::kControlWord) *out += ' ';
      if (c == '\\' || c == '{' || c == '}') *out += '\\';
      *out += static_cast<char>(c);
    }
    *before = Before::kText;
    return;
  }
  if (c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) c = 0xFFFD;
  if (c > 0xFFFF) {
    c -= 0x10000;
    AppendCodePoint(0xD800 + (c >> 10), before, out);
    AppendCodePoint(0xDC00 + (c & 0x3FF), before, out);
    return;
  }
  *out += "\\u";
  *out += std::to_string(c < 0x8000 ? static_cast<long>(c) : static_cast<long>(c) - 0x10000);
  *before = Before::kControlWord;
}

void AppendLatinByte(OutputBuffer& out, char c) {
  if (c == '\\' || c == '{' || c == '}') out.Append('\\');
  out.Append(c);
}

}  // namespace

void RtfWriter::Begin() {
  out.Append("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc0\n{\\fonttbl{\\f0\\fnil\\fcharset0 ");
  out.Append(kTibetanFont);
  out.Append(";}{\\f1\\froman\\fcharset0 ");
  out.Append(kLatinFont);
  out.Append(";}}\n");
  out.Append(kColorTable);
  out.Append("\n{\\*\\generator acip2rtf;}\n\\pard\\plain\\lang");
  AppendNumber(out, kLanguageTibetan);
  SelectLook();
}

// Word processors set Tibetan by the complex-script properties (\rtlch with
// \af, \afs, \ab), Latin by the others: both are given, for the whole look.
void RtfWriter::SelectLook() {
  const int size = small ? kTibetanSmallSize : kTibetanSize;
  out.Append("\\rtlch\\fcs1\\af0\\afs");
  AppendNumber(out, size);
  out.Append(bold ? "\\ab" : "\\ab0");
  out.Append("\\ltrch\\fcs0\\f0\\fs");
  AppendNumber(out, size);
  out.Append(bold ? "\\b " : "\\b0 ");
}

void RtfWriter::Encode(std::u32string_view text, std::string* encoded) const {
  Before before = Before::kUnknown;
  for (char32_t c : text) AppendCodePoint(c, &before, encoded);
}

void RtfWriter::Latin(LatinKind kind, std::string_view text) {
  // ASCII takes the Latin font and size alone: no character of it is of a
  // complex script. Comments are grey, folio markers red and bold, as in
  // the HTML.
  out.Append("{\\f1\\fs");
  AppendNumber(out, small ? kLatinSmallSize : kLatinSize);
  out.Append(kind == LatinKind::kComment  ? "\\cf1 "
             : kind == LatinKind::kMarker ? "\\cf2\\b "
                                          : " ");
  // Run by run: only '\\', '{' and '}' take an escape.
  while (!text.empty()) {
    std::size_t plain = 0;
    while (plain < text.size() && text[plain] != '\\' && text[plain] != '{' && text[plain] != '}') {
      ++plain;
    }
    out.Append(text.substr(0, plain));
    text.remove_prefix(plain);
    if (text.empty()) break;
    AppendLatinByte(out, text[0]);
    text.remove_prefix(1);
  }
  out.Append('}');
}

void RtfWriter::LineEnd(std::string_view eol) {
  out.Append("\\par");
  out.Append(eol);
}

void RtfWriter::Mark(Passage passage, bool on, char) {
  bool& look = passage == Passage::kBold ? bold : small;
  if (on == look) return;
  look = on;
  SelectLook();
}

void RtfWriter::End() {
  out.Append("}\n");
  out.Flush();
}
