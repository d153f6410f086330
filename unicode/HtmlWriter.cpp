// HTML5 document; every run of one look is one span, so passages that
// overlap never make tags that cross.
#include "unicode/HtmlWriter.h"

#include "unicode/MarkupEscape.h"

namespace {

constexpr std::string_view kHead1 =
    "<!DOCTYPE html>\n"
    "<html lang=\"bo\">\n"
    "<head>\n"
    "<meta charset=\"utf-8\">\n"
    "<meta name=\"generator\" content=\"acip2rtf\">\n"
    "<title>";
constexpr std::string_view kHead2 =
    "body { font-size: 24pt; line-height: 1.8; margin: 2em; }\n"
    ".text { white-space: pre-wrap; }\n"
    ".comment, .marker, .symbol { font-family: \"Liberation Serif\", \"Times New Roman\", serif;"
    " font-size: 12pt; vertical-align: 0.9em; }\n"
    ".comment { color: #5a5a5a; }\n"
    ".marker { color: #8b1a1a; font-weight: bold; }\n"
    ".small { font-size: 16pt; }\n"
    ".comment.small, .marker.small, .symbol.small { font-size: 9pt; }\n"
    ".bold { font-weight: bold; }\n"
    "</style>\n"
    "</head>\n"
    "<body>\n"
    "<div class=\"text\">";
constexpr std::string_view kTail = "</div>\n</body>\n</html>\n";

void AppendEscaped(OutputBuffer& out, char c) {
  const std::string_view entity = MarkupEntity(static_cast<unsigned char>(c));
  if (entity.empty()) {
    out.Append(c);
  } else {
    out.Append(entity);
  }
}

}  // namespace

void HtmlWriter::Begin() {
  out.Append(kHead1);
  // Only what is plainly printable goes into the title.
  for (char c : title) AppendEscaped(out, c >= 0x20 && c < 0x7F ? c : '?');
  out.Append("</title>\n<style>\n.text { font-family: ");
  out.Append(kTibetanFonts);
  out.Append("; }\n");
  out.Append(kHead2);
}

void HtmlWriter::UseStyle(unsigned style) {
  if (style == open) return;
  if (open != 0) out.Append("</span>");
  open = style;
  tibetanAsIs = open == passages;
  if (style == 0) return;
  out.Append("<span class=\"");
  bool first = true;
  auto add = [&](unsigned bit, std::string_view name) {
    if ((style & bit) == 0) return;
    if (!first) out.Append(' ');
    out.Append(name);
    first = false;
  };
  add(kComment, "comment");
  add(kMarker, "marker");
  add(kSymbol, "symbol");
  add(kSmall, "small");
  add(kBold, "bold");
  out.Append('"');
  // Comments are English, or in braces Tibetan in ACIP's letters; the rest
  // of the document is Tibetan.
  if ((style & kComment) != 0) {
    out.Append(" lang=\"");
    out.Append((style & kAcip) != 0 ? kAcipLanguage : std::string_view("en"));
    out.Append('"');
  }
  out.Append('>');
}

void HtmlWriter::Encode(std::u32string_view text, std::string* encoded) const {
  // Tibetan and spaces need no escape; anything else is escaped all the same.
  for (char32_t c : text) {
    const std::string_view entity = MarkupEntity(c);
    if (entity.empty()) {
      AppendUtf8(std::u32string_view(&c, 1), encoded);
    } else {
      *encoded += entity;
    }
  }
}

void HtmlWriter::Latin(LatinKind kind, std::string_view text) {
  const unsigned look = kind == LatinKind::kComment  ? (inBraces ? kComment | kAcip : kComment)
                        : kind == LatinKind::kMarker ? kMarker
                                                     : kSymbol;
  UseStyle(passages | look);
  while (!text.empty()) {
    const std::size_t plain = PlainMarkupRun(text);
    out.Append(text.substr(0, plain));
    text.remove_prefix(plain);
    if (text.empty()) break;
    AppendEscaped(out, text[0]);
    text.remove_prefix(1);
  }
}

void HtmlWriter::LineEnd(std::string_view eol) {
  UseStyle(0);
  out.Append(eol);
}

void HtmlWriter::Mark(Passage passage, bool on, char) {
  const unsigned bit = passage == Passage::kSmall ? kSmall : kBold;
  passages = on ? (passages | bit) : (passages & ~bit);
  tibetanAsIs = open == passages;
}

void HtmlWriter::End() {
  UseStyle(0);
  out.Append(kTail);
  out.Flush();
}
