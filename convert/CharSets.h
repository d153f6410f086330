// The constant byte sets that classify input characters and glyph codes.
#ifndef ACIP_CONVERT_CHARSETS_H_
#define ACIP_CONVERT_CHARSETS_H_

#include <array>
#include <cstddef>

// A set of bytes given as a NUL-terminated list; the NUL is never a member.
// Membership is a table lookup, so a test costs the same whatever the set.
class CharSet {
 public:
  template <std::size_t N>
  constexpr explicit CharSet(const unsigned char (&members)[N]) : member{} {
    for (std::size_t i = 0; i < N && members[i] != 0; ++i) member[members[i]] = true;
  }

  constexpr bool Contains(unsigned char c) const { return member[c]; }

  // The members of either set.
  constexpr CharSet operator|(const CharSet& other) const {
    CharSet both = *this;
    for (int c = 0; c < 256; ++c) both.member[c] = member[c] || other.member[c];
    return both;
  }

 private:
  std::array<bool, 256> member;
};

// True when c is one of the bytes of set.
constexpr bool InSet(const CharSet& set, unsigned char c) { return set.Contains(c); }

// The 37 characters that end a syllable.
extern const CharSet delimiterChars;
// The 26 characters after which a space or line break takes no syllable mark.
extern const CharSet noMarkChars;
// The vowel letters "AEIOUim" (case-sensitive).
extern const CharSet vowelChars;
// The characters that end a consonant run: vowels and delimiters.
extern const CharSet runEndChars;
// The characters a comment hands to ConvertPunctuation instead of copying.
extern const CharSet copyBreakChars;

#endif  // ACIP_CONVERT_CHARSETS_H_
