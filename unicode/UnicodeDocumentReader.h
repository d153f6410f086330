// Reads a document of Unicode Tibetan (UTF-8): letters decomposed, the signs
// of each stack in the writers' order, every other character as it is, so
// that each writer takes the reading as it takes that of an ACIP document.
#ifndef ACIP_UNICODE_UNICODEDOCUMENTREADER_H_
#define ACIP_UNICODE_UNICODEDOCUMENTREADER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "unicode/FlatCache.h"
#include "unicode/SpelledLayout.h"

class UnicodeDocumentReader : public SpelledReader {
 public:
  using SpelledReader::SpelledReader;

  void Run() override;

  // A syllable longer than this, in code points, is handed on in pieces cut
  // between stacks.
  static constexpr std::size_t kMaxSyllable = 256;
  // A stack of more letters than this is warned of (once).
  static constexpr std::size_t kMostStackLetters = 16;

 private:
  // Takes one code point of a syllable, read at offset from length bytes.
  void AddToSyllable(char32_t c, std::int64_t offset, int length);
  void AddLetter(char32_t c, std::int64_t offset, int length);
  void AddSign(char32_t c, std::int64_t offset, int length);
  // Puts the signs of the stack in hand in the writers' order.
  void EndStack();
  void EndSyllable() {
    if (syllable.empty()) return;
    EndStack();
    SyllableSpot(syllableAt, charAt);
    layout->Syllable(syllable);
    if (quietEnd == input->next && warningCount == quietWarnings) {
      withTsheg.assign(layout->LastForm());
      withTsheg.append(layout->TshegForm());
      quiet.Add(std::string_view(reinterpret_cast<const char*>(quietStart),
                                 static_cast<std::size_t>(quietEnd - quietStart)),
                withTsheg);
    }
    quietEnd = nullptr;
    syllable.clear();
    // A syllable cut for length goes on with the character in hand.
    syllableAt = charAt;
  }
  // Hands on the syllable whose first letter is at p, in the block in hand,
  // when its bytes were read before and warned of nothing, and those after
  // it while each follows a tsheg; else notes where it ends, to keep its
  // form. Returns true when one was handed on.
  bool QuietSyllable(const unsigned char* p);
  // count bytes from offset on are no UTF-8; bytes are (the first of) them.
  void BadBytes(std::int64_t offset, std::int64_t count, std::string_view bytes);

  // The bytes of the character read last, for its warnings.
  char sequence[4] = {};
  int sequenceLength = 0;
  std::u32string syllable;
  std::int64_t syllableAt = 0;  // the offset of its first byte
  std::int64_t charAt = 0;      // of the character in hand, or the end of the input
  // The forms of syllables by their bytes, those that warned of nothing,
  // each followed by the tsheg's.
  FlatCache& quiet = layout->Memory().quiet;
  std::string withTsheg;
  static constexpr std::size_t kMostQuietBytes = 240;
  const unsigned char* quietStart = nullptr;
  const unsigned char* quietEnd = nullptr;  // null: the syllable in hand is kept by no bytes
  std::int64_t quietWarnings = 0;
  std::size_t stackStart = 0;  // where the stack in hand starts in syllable
  std::size_t signsStart = 0;  // where its signs start
  bool inStack = false;        // a letter heads the stack in hand
};

#endif  // ACIP_UNICODE_UNICODEDOCUMENTREADER_H_
