// Reads an ACIP document: cuts the input into syllables, punctuation and
// marks, digits, comments, folio markers and passages, keeps the line and
// column of every byte for the warnings, and hands everything in input
// order to the layout.
#ifndef ACIP_UNICODE_DOCUMENTREADER_H_
#define ACIP_UNICODE_DOCUMENTREADER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "stream/MyFileStream.h"
#include "unicode/Diagnostics.h"
#include "unicode/Layout.h"
#include "unicode/SyllableCache.h"

class DocumentReader {
 public:
  // The objects must outlive the reader.
  DocumentReader(MyFileStream* input, SyllableCache* cache, Layout* layout,
                 Diagnostics* diagnostics);

  DocumentReader(const DocumentReader&) = delete;
  DocumentReader& operator=(const DocumentReader&) = delete;

  // Reads the whole input, once.
  void Run();

  // A syllable longer than this is cut here (and the cut warned about).
  static constexpr std::size_t kMaxSyllable = 64;

 private:
  // Where an opening byte stands, for the warning when it is never closed.
  struct Opener {
    std::int64_t offset = 0;
    std::int64_t line = 0;
    std::int64_t column = 0;
  };
  // ( ... ) or < ... >: how deep, and where the first levels opened.
  struct Nesting {
    static constexpr int kKept = 8;
    int depth = 0;
    Opener at[kKept];
  };

  bool Next(unsigned char* c) {
    if (ended) return false;
    *c = input->ReadChar();
    if (input->AtEnd()) {
      ended = true;
      return false;
    }
    ++pos;
    return true;
  }
  bool Peek(unsigned char* c) {
    if (ended) return false;
    if (!input->PeekChar(c)) ended = true;
    return !ended;
  }
  // The byte last read.
  std::int64_t Offset() const { return pos - 1; }
  Opener Here() const { return Opener{Offset(), line, Offset() - lineStart + 1}; }

  void Dispatch(unsigned char c);
  void AddLetter(unsigned char c);
  void AddDigit(unsigned char c);
  void DropIllegal(unsigned char c);
  void EndSyllable();
  void EndWord();
  void LineEnd(unsigned char c);
  std::string_view ReadEol(unsigned char c);
  void Comment(unsigned char open);
  void Marker();
  void OpenSmall(Nesting& nesting, unsigned char c);
  void CloseSmall(Nesting& nesting, unsigned char c);
  void Bold();
  void Slash();
  void EndPassages();
  bool PassageOpen() const { return parens.depth > 0 || angles.depth > 0 || boldOpen || slashOpen; }
  // Hands the held warnings on when nothing open may still warn about an
  // earlier spot.
  void MaybeRelease();
  void Warn(const Opener& at, std::string what, std::string_view text,
            IssueSeverity severity = IssueSeverity::kWarning);

  MyFileStream* input;
  SyllableCache* cache;
  Layout* layout;
  Diagnostics* diagnostics;

  bool ended = false;
  bool inComment = false;
  std::int64_t pos = 0;  // bytes read
  std::int64_t line = 1;
  std::int64_t lineStart = 0;  // offset of the first byte of the line

  // The syllable being read: its bytes, where it starts, and before which
  // of its bytes an illegal byte was dropped.
  char syllable[kMaxSyllable];
  std::size_t syllableLength = 0;
  Opener syllableAt;
  std::size_t droppedBefore[kMaxSyllable];
  std::size_t droppedCount = 0;

  // The word: letters and digits side by side, for a digit inside a syllable.
  enum class WordByte { kNone, kLetter, kDigit };
  WordByte lastWordByte = WordByte::kNone;
  Opener lastDigitAt;
  Opener digitInside;  // valid when hasDigitInside
  bool hasDigitInside = false;
  bool wordSpent = false;  // its digit warning already given
  std::string word;

  Nesting parens;
  Nesting angles;
  bool boldOpen = false;
  Opener boldAt;
  bool slashOpen = false;
  Opener slashAt;
};

#endif  // ACIP_UNICODE_DOCUMENTREADER_H_
