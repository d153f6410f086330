// The ACIP writer: syllables as typists spell them, a space for a tsheg, the
// marks of ACIP, other text in comments, and what ACIP cannot spell kept as
// a comment of its code points and reported.
#ifndef ACIP_UNICODE_ACIPWRITER_H_
#define ACIP_UNICODE_ACIPWRITER_H_

#include <string>
#include <string_view>

#include "unicode/AcipSpelling.h"
#include "unicode/DocumentWriter.h"

class AcipWriter : public DocumentWriter {
 public:
  // *sink must outlive the writer.
  explicit AcipWriter(Sink* sink);

  // Told of each spot ACIP cannot spell; *repairs must outlive the writer.
  void SetRepairs(MarkupRepairs* r) override { repairs = r; }

  // Told where each syllable written stood in the input; *map must outlive
  // the writer.
  void SetSpellingMap(SpellingMap* m) {
    map = m;
    wantsSpots = m != nullptr;
  }
  void SyllableFrom(const InputSpot& spot) override {
    from = spot;
    hasSpot = true;
  }

  void Begin() override {}
  void Encode(std::u32string_view text, std::string* encoded) const override;
  void Tibetan(std::string_view encoded) override;
  void Latin(LatinKind kind, std::string_view text) override;
  void LineEnd(std::string_view eol) override;
  void CommentStart(char open) override;
  void CommentEnd(bool closed) override;
  void Mark(Passage passage, bool on, char mark) override;
  void End() override;

 private:
  // kTsheg: a space right after a syllable.
  enum class Prev { kLineStart, kSyllable, kTsheg, kSeparator, kShad, kOther };

  void Report(std::string_view what, std::string_view text) {
    if (repairs != nullptr) repairs->Repaired(std::string(what), text);
  }
  // Writes what waits: the Latin run, the line ends.
  void Settle(bool atEnd = false);
  void WriteLatin();
  void WriteSyllable(std::string_view spelled);
  // Tells the map that the length bytes written next stand for the
  // syllable whose spot waits, if one does.
  void NoteSpot(std::size_t length) {
    if (!hasSpot) return;
    map->Spelled(out.Appended(), static_cast<std::int64_t>(length), from);
    hasSpot = false;
  }
  // Writes a non-breaking tsheg that waits for what follows it.
  void WriteDot();
  // Writes a yig mgo that waits for its closing marks.
  void WriteYigMgo();
  // Writes c as the comment of its code point, and reports it.
  void WriteCodePointComment(char32_t c);

  MarkupRepairs* repairs = nullptr;
  SpellingMap* map = nullptr;
  InputSpot from;        // of the syllable handed on next
  bool hasSpot = false;  // from is that syllable's
  mutable AcipSpeller speller;
  Prev prev = Prev::kLineStart;
  std::string lastSyllable;       // the spelling of the last syllable written
  bool dotAfterSyllable = false;  // a non-breaking tsheg waits for what follows
  std::string latin;
  bool latinOpen = false;
  bool inComment = false;
  std::string lineEnds;  // held, as the input had them
  int lineEndCount = 0;
  int yigMgo = 0;             // 1: a yig mgo waits, 2: with one closing mark
  bool angKhangOpen = false;  // as the reader will find it
};

#endif  // ACIP_UNICODE_ACIPWRITER_H_
