// The ACIP letters of one syllable: consonants read longest first, vowels,
// the marks, '+' and '-', each with its Unicode forms.
#ifndef ACIP_UNICODE_LETTERS_H_
#define ACIP_UNICODE_LETTERS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "unicode/CodePoints.h"
#include "unicode/Syllable.h"

// The consonants, native letters first. kWazur is ACIP V, which only stands
// under another letter.
enum class Letter : std::uint8_t {
  kNone,
  kKa,
  kKha,
  kGa,
  kNga,
  kCa,
  kCha,
  kJa,
  kNya,
  kTa,
  kTha,
  kDa,
  kNa,
  kPa,
  kPha,
  kBa,
  kMa,
  kTsa,
  kTsha,
  kDza,
  kWa,
  kZha,
  kZa,
  kAchung,
  kYa,
  kRa,
  kLa,
  kSha,
  kSa,
  kHa,
  kA,
  kGha,
  kDha,
  kBha,
  kDzha,
  kTta,
  kTtha,
  kDda,
  kDdha,
  kNna,
  kSsa,
  kKssa,
  kWazur,
};

// How a letter is written as the head of a stack and under another letter.
// The aspirated and KSSA letters are written decomposed: extra (HA or SSA)
// follows either form; it is 0 for the other letters.
struct LetterForms {
  char32_t base;
  char32_t sub;
  char32_t extra;
};

// Indexed by Letter.
extern const LetterForms kLetterForms[static_cast<std::size_t>(Letter::kWazur) + 1];

// The Unicode forms of letter. REQUIRES: letter is not kNone.
inline const LetterForms& FormsOf(Letter letter) {
  return kLetterForms[static_cast<std::size_t>(letter)];
}

// True for the thirty letters of the Tibetan alphabet (KA to A).
constexpr bool IsNativeLetter(Letter letter) {
  return letter >= Letter::kKa && letter <= Letter::kA;
}

enum class Vowel : std::uint8_t { kA, kI, kU, kE, kO, kEE, kOO, kReversedI };

// The vowel sign of vowel; 0 for the inherent A.
inline char32_t VowelSign(Vowel vowel) {
  constexpr char32_t kSigns[] = {0,           kVowelSignI,  kVowelSignU,  kVowelSignE,
                                 kVowelSignO, kVowelSignEe, kVowelSignOo, kVowelSignReversedI};
  return kSigns[static_cast<std::size_t>(vowel)];
}

enum class TokenKind : std::uint8_t {
  kLetter,
  kVowel,
  kPlus,      // '+': the letters on both sides stand in one stack
  kMinus,     // '-': the letters on both sides stand side by side
  kAnusvara,  // 'm' after a vowel
  kVisarga,   // ':'
  kMark,      // 'o' ending a syllable: 0F37
  kForeign,   // F, Q or X: no letter of ACIP, kept as it is
};

// One unit of a syllable. offset and length locate it in the syllable's
// bytes; an implied letter A (before a syllable's first vowel) has length 0.
struct Token {
  TokenKind kind = TokenKind::kLetter;
  Letter letter = Letter::kNone;  // kLetter only
  Vowel vowel = Vowel::kA;        // kVowel only
  bool isLong = false;            // kVowel: written with ' before it (0F71)
  bool startsStack = false;       // kLetter: heads a stack, as the reading of stacks decides
  unsigned char foreign = 0;      // kForeign: the byte as written
  std::uint16_t length = 0;
  std::uint32_t offset = 0;
};

// Writes the units of syllable to tokens, read longest first, and returns
// how many: every vowel without a consonant before it (AI, AOm, I, the second
// vowel of PHIIR) stands on the letter A, supplied with length 0, except an A
// followed by a vowel, which is that letter itself. A lower-case letter that
// means nothing in its place is read as its upper-case letter and reported to
// *issues, and so is a vowel after a vowel. Sets *anyOther when some unit is
// neither a letter nor a vowel. normalized is the caller's buffer for the
// bytes so read.
// REQUIRES: syllable holds only syllable bytes; normalized has room for
// syllable.size() + 2 bytes and tokens for 2 * syllable.size() units.
std::size_t ReadLetters(std::string_view syllable, char* normalized, Token* tokens,
                        std::vector<SyllableIssue>* issues, bool* anyOther);

// Reads text, uppercase ACIP letters only, into letters; returns false when
// some byte is no letter. For spelling tables.
bool ReadLetterRun(std::string_view text, std::vector<Letter>* letters);

#endif  // ACIP_UNICODE_LETTERS_H_
