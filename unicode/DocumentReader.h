// Reads an ACIP document: cuts the input into syllables, punctuation and
// marks, digits, comments, folio markers and passages, keeps the line and
// column of every byte for the warnings, and hands everything in input
// order to the layout.
#ifndef ACIP_UNICODE_DOCUMENTREADER_H_
#define ACIP_UNICODE_DOCUMENTREADER_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "unicode/Diagnostics.h"
#include "unicode/InputBuffer.h"
#include "unicode/Layout.h"
#include "unicode/SyllableCache.h"

// The bytes a syllable is made of, by value.
extern const std::array<bool, 256> kIsLetter;

class DocumentReader : public MarkupRepairs {
 public:
  // The objects must outlive the reader.
  DocumentReader(InputBuffer* input, SyllableCache* cache, Layout* layout,
                 Diagnostics* diagnostics);

  DocumentReader(const DocumentReader&) = delete;
  DocumentReader& operator=(const DocumentReader&) = delete;

  // Reads the whole input, once.
  void Run() {
    ReadToEnd();
    Finish();
  }

  // A part of a document: the input starts at offset, the start of line
  // after a blank line (crLineEnds: the document's first line end is a CR
  // alone), where the reader of the whole document has nothing open and
  // nothing held. REQUIRES: nothing read yet; the input buffer started at
  // offset.
  void StartAfterBlankLine(std::int64_t offset, std::int64_t line, bool crLineEnds);

  // Reads up to the end of the input; at the end of a part that ends after
  // a blank line (as StartAfterBlankLine), it stands as the reader of the
  // whole document does there.
  void ReadToEnd();

  // After ReadToEnd at the end of the document: ends what is open and
  // hands on what is held.
  void Finish();

  // The line being read, from 1 (or from StartAfterBlankLine's line).
  std::int64_t Line() const { return line; }

  // Warns at the input's start that its encoding is what says.
  void WarnOfEncoding(std::string_view what) { Warn(At(0), what, "", WarningLevel::kWarning, 0); }

  // Warns of a writer's repair at the byte read last, aside.
  void Repaired(std::string what, std::string_view text) override;

  // A syllable longer than this is cut here (and the cut warned about).
  static constexpr std::size_t kMaxSyllable = 64;
  // The cache reads a whole key from the syllable's bytes, however short.
  static_assert(kMaxSyllable >= SyllableCache::kMaxKey);

 private:
  // Where a byte stands: an opening one, for the warning when it is never
  // closed, or the first of a spot warned of.
  struct BytePlace {
    std::int64_t offset = 0;
    std::int64_t line = 0;
    std::int64_t column = 0;
  };
  // ( ... ) or < ... >: how deep, and where the first levels opened.
  struct Nesting {
    static constexpr int kKept = 8;
    int depth = 0;
    BytePlace at[kKept];
  };

  bool Next(unsigned char* c) {
    if (input->next == input->end && !input->Refill()) return false;
    *c = *input->next++;
    return true;
  }
  bool Peek(unsigned char* c) {
    if (input->next == input->end && !input->Refill()) return false;
    *c = *input->next;
    return true;
  }
  // The byte last read.
  std::int64_t Offset() const { return input->OffsetOf(input->next) - 1; }
  BytePlace Here() const { return At(Offset()); }
  // A byte of the line being read.
  BytePlace At(std::int64_t offset) const {
    return BytePlace{offset, line, offset - lineStart + 1};
  }

  // Takes the letters in hand up to the first other byte, the end of the
  // block or a full syllable.
  void ScanLetters() {
    if (lastWordByte == WordByte::kDigit || syllableLength == kMaxSyllable) LettersAfterDigit();
    lastWordByte = WordByte::kLetter;
    const unsigned char* p = input->next;
    const unsigned char* end = input->end;
    if (syllableLength == 0) syllableStart = input->OffsetOf(p);
    const std::size_t room = kMaxSyllable - syllableLength;
    if (end - p > static_cast<std::ptrdiff_t>(room)) end = p + room;
    char* to = syllable + syllableLength;
    while (p != end && kIsLetter[*p]) *to++ = static_cast<char>(*p++);
    syllableLength = static_cast<std::size_t>(to - syllable);
    input->next = p;
  }
  void SkipByteOrderMark();
  void LettersAfterDigit();
  bool QuietSyllables();
  // Handles the byte just read. REQUIRES: c is no syllable byte.
  void Dispatch(unsigned char c);
  void AddDigit(unsigned char c);
  void DropIllegal(unsigned char c);
  void EndSyllable() {
    if (syllableLength == 0) return;
    const SyllableReading reading = cache->ReadPadded(syllable, syllableLength);
    if (reading.issueCount != 0 || keepingWord) WarnOfIssues(reading);
    layout->Syllable(reading.text, reading.last);
    syllableWroteText = !reading.text.empty();
    std::memset(syllable, 0, SyllableCache::kMaxKey);
    syllableLength = 0;
    MaybeRelease();
  }
  void WarnOfIssues(const SyllableReading& reading);
  void EndWord() {
    EndSyllable();
    if (keepingWord) EndWordWithDigits();
    lastWordByte = WordByte::kNone;
    wordSpent = false;
  }
  void EndWordWithDigits();
  void LineEnd(unsigned char c);
  std::string_view ReadEol(unsigned char c);
  bool ClosedInBlock(unsigned char open);
  // What a look-ahead that found no closing bracket learnt of the opening
  // brackets of its kind it passed: whether a look-ahead from each would
  // find its closing one before the same end. The answers are the bytes'
  // alone, so the brackets of such a block are not read ahead again and
  // again (text full of unclosed brackets would cost the bound each time).
  struct BracketAnswers {
    std::vector<std::int64_t> opens;  // offsets, in input order
    std::vector<bool> closed;         // the answer for each
    std::size_t next = 0;             // the first not yet asked for
  };
  // Sets *closed and returns true when known answers the bracket at offset.
  static bool Known(BracketAnswers& known, std::int64_t offset, bool* closed);
  // The answers from the brackets a look-ahead from start passed in vain:
  // each at its offset from start, with the depth after it.
  struct Bracket {
    std::int64_t at;
    std::int32_t depth;
  };
  // Brackets kept of one look-ahead, at most (the memory stays bounded):
  // those past them are asked again.
  static constexpr std::size_t kMostPassed = 64 * 1024;
  // lowestUnkept: the lowest depth after a bracket passed but not kept.
  static void Learn(const std::vector<Bracket>& passed, std::int64_t start, int lowestUnkept,
                    BracketAnswers* known);
  // A look-ahead of ClosedInBlock, over the bytes it is given piece by piece.
  struct BracketScan {
    unsigned char open = '[';
    unsigned char close = ']';
    int depth = 1;
    // What the last byte was: a CR may yet be followed by its LF.
    enum class After { kText, kCr, kLineEnd } after = After::kText;
    int lowestUnkept = std::numeric_limits<int>::max();
  };
  enum class Scanned { kClosed, kUnclosed, kOn };
  // Scans the n bytes at p, which lie at offset at from the bracket, keeping
  // the brackets passed; kOn when they decide nothing.
  Scanned Scan(BracketScan& scan, const unsigned char* p, std::size_t n, std::int64_t at);
  // Scans on from the input offset from, in a reading of its own, to the
  // end of the block; kOn when the input cannot be read again. start: the
  // offset of the look-ahead's first byte.
  Scanned ScanAgain(BracketScan& scan, std::int64_t from, std::int64_t start);
  static constexpr std::int64_t kScanChunk = 64 * 1024;
  void Comment(unsigned char open);
  // The parts of Comment, over what it has in hand.
  struct CommentText;
  struct CommentTake;
  void FlushComment(CommentText& t);
  void AddToComment(CommentText& t, unsigned char c);
  void EndUnclosedComment(CommentText& t);
  void TakeComment(CommentText& t);
  void TakeCommentLoads(CommentText& t, CommentTake& k);
  bool TakeLoad(CommentText& t, CommentTake& k, unsigned printableMask, unsigned n);
  bool CommentStop(CommentText& t, unsigned char c);
  void Marker();
  void OpenSmall(Nesting& nesting, unsigned char c);
  void CloseSmall(Nesting& nesting, unsigned char c);
  void Bold();
  void Slash();
  void EndPassages();
  bool PassageOpen() const { return parens.depth > 0 || angles.depth > 0 || boldOpen || slashOpen; }
  // Hands the held warnings on, then the progress texts of the bytes they
  // are about, when nothing open may still warn about an earlier spot.
  void MaybeRelease() {
    if (diagnostics->Held() != 0 || input->ProgressOwed()) Release();
  }
  void Release();
  // The held warnings, then the progress texts owed with the count before them.
  void ReleaseHeld();
  // A warning, built only when the host lists them; else only counted.
  // length: of the spot in input bytes, when more than text holds.
  void Warn(const BytePlace& at, std::string_view what, std::string_view text,
            WarningLevel severity = WarningLevel::kWarning, std::int64_t length = -1,
            bool aside = false);
  bool Listing() const { return diagnostics->Listing(); }

  InputBuffer* input;
  SyllableCache* cache;
  Layout* layout;
  Diagnostics* diagnostics;

  bool started = false;  // ReadToEnd called before
  bool inComment = false;
  bool lineEndSeen = false;
  bool crLineEnds = false;  // the first line end was a CR alone
  std::int64_t line = 1;
  std::int64_t lineStart = 0;  // offset of the first byte of the line

  // The syllable being read: its bytes and where it starts.
  // Zeros past the length in the first SyllableCache::kMaxKey bytes.
  char syllable[kMaxSyllable] = {};
  // The syllable ended last wrote something a mark can stand on (a lone '-'
  // or '+' writes nothing).
  bool syllableWroteText = false;
  std::size_t syllableLength = 0;
  std::int64_t syllableStart = 0;  // on the line being read

  // The word: letters and digits side by side, for a digit inside a syllable.
  enum class WordByte { kNone, kLetter, kDigit };
  WordByte lastWordByte = WordByte::kNone;
  BytePlace lastDigitAt;
  BytePlace digitInside;  // valid when hasDigitInside
  void WarnDigitInside();
  bool hasDigitInside = false;
  bool wordSpent = false;    // its digit warning already given
  bool keepingWord = false;  // from its first digit on
  std::string word;

  Nesting parens;
  Nesting angles;
  bool boldOpen = false;
  BytePlace boldAt;
  bool slashOpen = false;
  BytePlace slashAt;

  // What look-aheads for a closing bracket learnt, by the kind of bracket,
  // and the brackets the one in hand passed.
  BracketAnswers squareAnswers;
  BracketAnswers braceAnswers;
  std::vector<Bracket> passed;
  std::vector<unsigned char> scanBuffer;  // for ScanAgain, made on first use
};

#endif  // ACIP_UNICODE_DOCUMENTREADER_H_
