// The HTML writer: a UTF-8 HTML5 document in Tibetan (lang="bo") set in the
// Tibetan fonts Debian ships, comments and folio markers as styled spans,
// small and bold passages styled, the input's line ends kept.
#ifndef ACIP_UNICODE_HTMLWRITER_H_
#define ACIP_UNICODE_HTMLWRITER_H_

#include <string>

#include "unicode/DocumentWriter.h"

class HtmlWriter : public DocumentWriter {
 public:
  // title names the document (the input's name, say); *sink must outlive
  // the writer.
  HtmlWriter(Sink* sink, std::string title) : DocumentWriter(sink), title(std::move(title)) {}

  void Begin() override;
  void Encode(std::u32string_view text, std::string* encoded) const override;
  void Tibetan(std::string_view encoded) override {
    UseStyle(passages);
    out.Append(encoded);
  }
  void Latin(LatinKind kind, std::string_view text) override;
  void CommentStart(char open) override { inBraces = open == '{'; }
  void CommentEnd(bool) override { inBraces = false; }
  void LineEnd(std::string_view eol) override;
  void Mark(Passage passage, bool on, char mark) override;
  void End() override;

  // The CSS font stack of the Tibetan text.
  static constexpr std::string_view kTibetanFonts =
      "\"Tibetan Machine Uni\", \"Jomolhari\", \"Noto Serif Tibetan\", \"DDC Uchen\", serif";

 private:
  // The look of a run of text, as bits; each run is one span. kAcip: a
  // comment in braces, ACIP's Tibetan kept in its letters.
  enum : unsigned { kSmall = 1, kBold = 2, kComment = 4, kMarker = 8, kSymbol = 16, kAcip = 32 };

  void UseStyle(unsigned style);

  std::string title;
  unsigned passages = 0;  // kSmall and kBold as the passages stand
  unsigned open = 0;      // the style of the span that is open, 0 for none
  bool inBraces = false;  // in a comment that opened with '{'
};

#endif  // ACIP_UNICODE_HTMLWRITER_H_
