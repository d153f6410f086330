// The TEI writer: a TEI P5 document in UTF-8 with a header that names the
// source and its SHA-256, the text in one preserved paragraph; folio markers
// as page and line breaks, the conventions of ACIP comments as their TEI
// elements, small and bold passages as highlights that always nest.
#ifndef ACIP_UNICODE_TEIWRITER_H_
#define ACIP_UNICODE_TEIWRITER_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "unicode/DocumentWriter.h"
#include "unicode/FolioMarker.h"

// What the header of a TEI document says.
struct TeiHeader {
  std::string title;      // of the document; any bytes (not UTF-8 ones are replaced)
  std::string source;     // the name of the source file
  std::string sha256;     // of the source's bytes, in hex
  std::string generator;  // the program and its version
};

class TeiWriter : public DocumentWriter {
 public:
  // *sink must outlive the writer.
  TeiWriter(Sink* sink, TeiHeader header)
      : DocumentWriter(sink), sink(sink), header(std::move(header)) {}

  // The header's SHA-256 comes from digest, called in End, in place of
  // header.sha256: Begin leaves room for it, End writes it there once the
  // rest is written. REQUIRES: sink->CanSeek(); digest returns 64 hex
  // digits (or throws).
  void SetLateDigest(std::function<std::string()> digest) { lateDigest = std::move(digest); }

  // Each repair of the passages, and each folio marker that repeats or goes
  // back, goes to *repairs, which must outlive the writer; none is told when
  // it is null.
  void SetRepairs(MarkupRepairs* r) override { repairs = r; }

  // Past a blank line: whether a line break waits, the page of the last
  // folio marker and the marker, and what is open (nothing, at a cut).
  bool CarriesState() const override { return true; }
  std::string CarriedState() const override;
  void CarryOn(std::string_view state) override;
  // Text before, and the last folio marker in before, if any is there.
  std::optional<std::string> GuessedState(std::string_view before, bool whole) const override;

  // Where Begin left room for the late digest.
  std::int64_t DigestAt() const { return digestAt; }

  void Begin() override;
  void Encode(std::u32string_view text, std::string* encoded) const override;
  void Tibetan(std::string_view encoded) override {
    BeforeText();
    out.Append(encoded);
  }
  void Latin(LatinKind kind, std::string_view text) override;
  void LineEnd(std::string_view eol) override;
  void CommentStart(char open) override;
  void CommentEnd(bool closed) override;
  void Mark(Passage passage, bool on, char mark) override;
  void End() override;

  // The bytes of a comment's text kept before it is known what it is; a
  // longer one is a note.
  static constexpr std::size_t kMaxHeld = 64;

 private:
  enum class CommentState {
    kNone,
    kHead,  // its first bytes held in head
    kNote,  // a note, its text written as it comes
  };

  // Appends markup; text after it cannot be part of the syllable before.
  void Put(std::string_view markup) {
    out.Append(markup);
    textStart = out.Appended();
  }
  void AppendEscaped(std::string_view text);
  // Ends the highlights that no longer hold, writes a pending line break,
  // opens the highlights that hold, before text.
  void BeforeText();
  void CloseUnwanted();
  void UpdateAsIs() { tibetanAsIs = !pendingLineBreak && Nested(); }
  bool Nested() const;
  bool Marker(std::string_view marker);
  void CommentText(std::string_view text);
  void NoteTag(std::string_view content);
  void NoteText(std::string_view text);
  bool Special(std::string_view content);
  bool Correction(std::string_view reading);

  Sink* sink;
  TeiHeader header;
  std::function<std::string()> lateDigest;
  std::int64_t digestAt = 0;  // where the late digest goes in the document
  MarkupRepairs* repairs = nullptr;

  // The passages that hold, in the order they started, and the highlights
  // open in the document, outermost first.
  Passage wanted[2] = {};
  int wantedCount = 0;
  Passage open[2] = {};
  int openCount = 0;

  // A blank line between blocks starts a new woodblock line, marked before
  // the text that comes next.
  bool pendingLineBreak = false;
  int lineEnds = 0;             // in a row; 0 before any text
  std::int64_t lineEndAt = -1;  // where the output stood after the last one
  // Where the text that markup has not interrupted starts, in the output.
  std::int64_t textStart = 0;
  std::string page;  // the n of the last page break
  FolioOrder folios;

  CommentState comment = CommentState::kNone;
  char bracket = 0;          // of the comment
  bool skipBracket = false;  // its '[' is still to come
  std::string head;          // with kHead
  char heldBack = 0;         // with kNote: the last byte seen, maybe its ']'
  std::string scratch;
};

#endif  // ACIP_UNICODE_TEIWRITER_H_
