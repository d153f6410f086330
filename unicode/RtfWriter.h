// The Unicode RTF writer: \uN escapes set in a Unicode Tibetan font,
// comments (grey) and folio markers (red, bold) in a Latin font, small
// passages smaller, bold passages bold; a complete document whatever comes.
#ifndef ACIP_UNICODE_RTFWRITER_H_
#define ACIP_UNICODE_RTFWRITER_H_

#include "unicode/DocumentWriter.h"

class RtfWriter : public DocumentWriter {
 public:
  // *sink must outlive the writer.
  explicit RtfWriter(Sink* sink) : DocumentWriter(sink) {}

  void Begin() override;
  void Encode(std::u32string_view text, std::string* encoded) const override;
  void Tibetan(std::string_view encoded) override { out.Append(encoded); }
  void Latin(LatinKind kind, std::string_view text) override;
  void LineEnd(std::string_view eol) override;
  void Mark(Passage passage, bool on, char mark) override;
  void End() override;

  // The font table's first font, which sets the Tibetan text.
  static constexpr std::string_view kTibetanFont = "Tibetan Machine Uni";
  // The font of comments and folio markers.
  static constexpr std::string_view kLatinFont = "Liberation Serif";

 private:
  void SelectLook();

  bool small = false;
  bool bold = false;
};

#endif  // ACIP_UNICODE_RTFWRITER_H_
