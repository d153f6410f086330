// The EWTS writer: the Tibetan spelled out in Latin letters as scholars type
// it, comments, folio markers and all other Latin text in brackets, the
// marks of small and bold passages kept as bracketed Latin, as plain text
// keeps them.
#ifndef ACIP_UNICODE_EWTSWRITER_H_
#define ACIP_UNICODE_EWTSWRITER_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "unicode/DocumentWriter.h"

class EwtsWriter : public DocumentWriter {
 public:
  // *sink must outlive the writer.
  explicit EwtsWriter(Sink* sink);

  void Begin() override {}
  void Encode(std::u32string_view text, std::string* encoded) const override;
  void EncodeSyllable(std::u32string_view text, std::span<const std::size_t> bareVowels,
                      std::string* encoded) const override;
  void Tibetan(std::string_view encoded) override;
  void TibetanAfterSyllable(std::string_view before, std::string_view encoded) override;
  void MarkAfterSyllable(std::string_view before, std::u32string_view text,
                         std::string_view encoded) override;
  void Latin(LatinKind kind, std::string_view text) override;
  void LineEnd(std::string_view eol) override;
  void Mark(Passage passage, bool on, char mark) override;
  void CommentStart(char open) override;
  void CommentEnd(bool closed) override;
  void End() override;

 private:
  // Latin text held before it is written: a run of it goes into one pair
  // of brackets, with the brackets inside it that pair up.
  void AddLatin(std::string_view text);
  void WriteLatin();
  void CloseLatin();
  // Tibetan right after a syllable: afterLetter is what the speller writes
  // for it after a letter, when that is not encoded.
  void AfterSyllable(std::string_view encoded, std::string_view afterLetter);
  // Something that parts two readings starts; what it writes may be
  // nothing, and then the two meet as a syllable meets its rest.
  void OpenSeam();
  // Writes what the Tibetan encoded, after a seam, needs before it, and
  // returns what is left of encoded to write.
  std::string_view CloseSeam(std::string_view encoded);

  std::string latin;  // while latinOpen: the run's text not written yet
  bool latinOpen = false;
  std::string matched;  // per byte of latin: 1 for a bracket that pairs up
  std::vector<std::size_t> openScratch;
  std::vector<std::size_t> backslashCounts;  // per bracket in openScratch
  bool seamOpen = false;
  std::int64_t seamAt = 0;  // while seamOpen: out.Appended() when it opened
};

#endif  // ACIP_UNICODE_EWTSWRITER_H_
