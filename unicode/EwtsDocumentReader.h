// Reads a document in EWTS: letters longest first and case-sensitive, each
// syllable's stacks by the rules of Tibetan spelling and EWTS's '+' and '.',
// punctuation, escapes and bracketed text, so that each writer takes the
// reading as it takes that of an ACIP document.
#ifndef ACIP_UNICODE_EWTSDOCUMENTREADER_H_
#define ACIP_UNICODE_EWTSDOCUMENTREADER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "unicode/FlatCache.h"
#include "unicode/Letters.h"
#include "unicode/SpelledLayout.h"

class EwtsDocumentReader : public SpelledReader {
 public:
  using SpelledReader::SpelledReader;

  void Run() override;

  // A syllable longer than this, in bytes, is read in pieces, each after
  // the first going on as the whole would where a vowel and a consonant
  // part them (else with a warning).
  static constexpr std::size_t kMaxSyllable = 4096;

  // The code points of one syllable of EWTS, for tests and tools; the
  // reports of its slips, offsets within it, go to *issues when not null.
  static std::u32string ReadSyllable(std::string_view ewts,
                                     std::vector<SyllableIssue>* issues = nullptr);

 private:
  // Hands on the syllables from next on, in the block in hand, while each
  // is followed by a space (a tsheg) or a shad and reports nothing, each
  // syllable's form with the tsheg's found by its bytes. Returns true when
  // one was.
  // REQUIRES: no syllable in hand or waiting, no bracket open.
  bool QuietSyllables();
  // The form of the syllable bytes with the tsheg's, kept for them; false,
  // having kept nothing, when the syllable reports a slip.
  bool LearnQuiet(std::string_view bytes, std::string_view* withTsheg);
  void Bracketed();
  void Escape();
  void OtherByte(unsigned char b);
  // Reads the syllable in hand; its code points wait for what follows it.
  void EndSyllable();
  void FlushSyllable();
  // A letter or sign written otherwise than in EWTS letters (an escape,
  // UTF-8), at the bytes from at to end: it joins the syllable before it,
  // if any.
  void JoinSyllable(char32_t c, std::int64_t at, std::int64_t end);
  // Reads a syllable grown to kMaxSyllable bytes up to a place where it may
  // be cut, and keeps the rest for the next piece.
  void CutSyllable();

  std::string syllable;
  std::int64_t syllableAt = 0;
  bool continuing = false;  // syllable goes on from a piece that ended with a vowel
  std::u32string codePoints;
  InputSpot codePointsFrom;  // where the syllable of codePoints stood
  // The code points of syllables that reported nothing, by their bytes.
  FlatCache& readings = layout->Memory().readings;
  std::vector<SyllableIssue> issues;
  // The forms of syllables that reported nothing, each followed by the
  // tsheg's, by their bytes.
  FlatCache& quiet = layout->Memory().quiet;
  std::u32string quietCodePoints;
  std::string quietForm;
  int depth = 0;  // of brackets open
  std::int64_t openAt = 0;
  std::int64_t openLine = 0;
  std::int64_t openColumn = 0;
};

#endif  // ACIP_UNICODE_EWTSDOCUMENTREADER_H_
