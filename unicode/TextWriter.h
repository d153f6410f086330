// The plain-text writer: UTF-8, one line per block of the input, Latin
// pass-through and the passage marks kept as the input had them.
#ifndef ACIP_UNICODE_TEXTWRITER_H_
#define ACIP_UNICODE_TEXTWRITER_H_

#include "unicode/DocumentWriter.h"

class TextWriter : public DocumentWriter {
 public:
  // *sink must outlive the writer.
  explicit TextWriter(Sink* sink) : DocumentWriter(sink) {}

  void Begin() override {}
  void Encode(std::u32string_view text, std::string* encoded) const override {
    std::u32string scratch;
    AppendUtf8(WithoutDottedCircles(text, &scratch), encoded);
  }
  void Tibetan(std::string_view encoded) override { out.Append(encoded); }
  void Latin(LatinKind, std::string_view text) override { out.Append(text); }
  void LineEnd(std::string_view eol) override { out.Append(eol); }
  // Plain text cannot show a smaller or a bold passage: the marks stay.
  void Mark(Passage, bool, char mark) override {
    if (mark != 0) out.Append(mark);
  }
  void End() override { out.Flush(); }
};

#endif  // ACIP_UNICODE_TEXTWRITER_H_
