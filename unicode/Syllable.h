// One ACIP syllable read into Unicode Tibetan stacks: the letters, the native
// syllable grammar, '+' and '-', and the Sanskrit rule.
#ifndef ACIP_UNICODE_SYLLABLE_H_
#define ACIP_UNICODE_SYLLABLE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/Warning.h"

// What the layout rules between syllables need to know of the last stack.
enum class LastStack : std::uint8_t {
  kOther,
  kNga,     // the letter NGA standing alone, with or without a vowel sign (not subjoined)
  kGaOrKa,  // a lone GA or KA, bare or with I, E or O (not U)
};

// The reports about where a syllable's vowel is, or that it has none. A
// reader that cut a word into syllables at a digit leaves them out for the
// pieces: the digit's own warning says what is wrong there.
inline constexpr std::string_view kNoVowel = "syllable without a vowel";
// A syllable typed in lower case, which ACIP writes in upper case.
inline constexpr std::string_view kLowerCaseWord = "word in lower case";
inline constexpr std::string_view kOnlyAVowel = "syllable of only a vowel";
inline constexpr std::string_view kLastStackNoVowel = "last stack without a vowel";
inline constexpr std::string_view kVowelFirst =
    "syllable that starts with a vowel, not the letter A";

// True when what is one of the reports about the vowel above.
inline bool IsVowelReport(std::string_view what) {
  return what == kNoVowel || what == kOnlyAVowel || what == kLastStackNoVowel ||
         what == kVowelFirst;
}

// One report of a syllable's reading: bytes [offset, offset + length) of the
// syllable are what is wrong; what is a short phrase of static storage.
struct SyllableIssue {
  std::size_t offset = 0;
  std::size_t length = 0;
  WarningLevel severity = WarningLevel::kWarning;
  std::string_view what;
};

// Receives the doubtful or illegal spots of a syllable as it is read.
class SyllableIssueSink {
 public:
  virtual ~SyllableIssueSink() = default;

  // Bytes [offset, offset + length) of the syllable are what is wrong;
  // what is a short phrase ("lower-case letter that means nothing") of
  // static storage, which may be kept.
  virtual void Report(std::size_t offset, std::size_t length, WarningLevel severity,
                      std::string_view what) = 0;
};

// True for the bytes a syllable is made of: A-Z, a-z, '\'', '+', '-', ':'.
// The document reader cuts the input into maximal runs of them.
bool IsSyllableByte(unsigned char c);

struct SyllableScratch;

// Reads syllables one at a time, with the buffers of a reading kept from one
// syllable to the next.
class SyllableReader {
 public:
  SyllableReader();
  ~SyllableReader();

  SyllableReader(const SyllableReader&) = delete;
  SyllableReader& operator=(const SyllableReader&) = delete;

  // Appends the Unicode reading of syllable to *out and returns its last
  // stack. The reading depends on the bytes of syllable alone (equal
  // syllables give equal output and equal reports), so callers may keep
  // readings for reuse. Reports, in order of offset, go to *sink when it is
  // not null. When bareVowels is not null, the vowels A of the reading (no
  // sign, only a place) are appended to it as the size of *out where each
  // stands, so that a transliteration can write them where the ACIP has them.
  // REQUIRES: syllable is not empty and holds only syllable bytes.
  LastStack Read(std::string_view syllable, std::u32string* out, SyllableIssueSink* sink,
                 std::vector<std::size_t>* bareVowels = nullptr);

  // The issues of the syllable read last, in order of offset, as they went
  // to the sink. Valid until the next Read.
  std::span<const SyllableIssue> Issues() const;

 private:
  std::unique_ptr<SyllableScratch> scratch;
};

#endif  // ACIP_UNICODE_SYLLABLE_H_
