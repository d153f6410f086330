// What the readers of Unicode Tibetan ask of a code point: whether it is part
// of a stack (a letter, a letter under another, a sign), its canonical
// decomposition, and where a sign stands among the signs of its stack.
#ifndef ACIP_UNICODE_TIBETANCODEPOINTS_H_
#define ACIP_UNICODE_TIBETANCODEPOINTS_H_

#include <cstdint>

// A letter that heads a stack (U+0F40-0F6C, and the head marks U+0F88-0F8C).
constexpr bool IsBaseLetter(char32_t c) {
  return (c >= 0x0F40 && c <= 0x0F6C) || (c >= 0x0F88 && c <= 0x0F8C);
}

// A letter under another (U+0F8D-0FBC).
constexpr bool IsSubjoinedLetter(char32_t c) { return c >= 0x0F8D && c <= 0x0FBC; }

// A sign that belongs to the stack before it: the vowel signs and the marks
// written on or under a stack.
constexpr bool IsSignCodePoint(char32_t c) {
  return (c >= 0x0F71 && c <= 0x0F87 && c != 0x0F85) || c == 0x0F35 || c == 0x0F37 || c == 0x0F39 ||
         c == 0x0F3E || c == 0x0F3F || c == 0x0FC6;
}

// Part of a syllable: a letter, a subjoined letter or a sign.
constexpr bool IsSyllableCodePoint(char32_t c) {
  return IsBaseLetter(c) || IsSubjoinedLetter(c) || IsSignCodePoint(c);
}

// The order in which the writers write a stack's signs: the tsa-phru on the
// letter, the long mark, the vowel, the nasal marks, the visarga, the marks
// under the stack, the virama; any other after them.
inline constexpr int kLongMarkRank = 1;
inline constexpr int kVowelRank = 2;
constexpr int SignRank(char32_t c) {
  switch (c) {
    case 0x0F39:
      return 0;
    case 0x0F71:
      return 1;
    case 0x0F72:
    case 0x0F74:
    case 0x0F7A:
    case 0x0F7B:
    case 0x0F7C:
    case 0x0F7D:
    case 0x0F80:
      return 2;
    case 0x0F7E:
    case 0x0F82:
    case 0x0F83:
      return 3;
    case 0x0F7F:
      return 4;
    case 0x0F35:
    case 0x0F37:
      return 5;
    case 0x0F84:
      return 6;
    default:
      return 7;
  }
}

// A precomposed letter or vowel as its parts; length 0 for any other.
struct Decomposition {
  int length = 0;
  char32_t parts[3] = {};
};

constexpr Decomposition DecompositionOf(char32_t c) {
  constexpr char32_t kHa = 0x0FB7;    // subjoined HA of the aspirates
  constexpr char32_t kSsa = 0x0FB5;   // subjoined SSA of KSSA
  constexpr char32_t kLong = 0x0F71;  // the long mark
  constexpr char32_t kRi = 0x0F80;    // the reversed gigu of the vocalic letters
  switch (c) {
    case 0x0F43:
    case 0x0F4D:
    case 0x0F52:
    case 0x0F57:
    case 0x0F5C:
    case 0x0F93:
    case 0x0F9D:
    case 0x0FA2:
    case 0x0FA7:
    case 0x0FAC:
      return {2, {c - 1, kHa, 0}};
    case 0x0F69:
      return {2, {0x0F40, kSsa, 0}};
    case 0x0FB9:
      return {2, {0x0F90, kSsa, 0}};
    case 0x0F73:
      return {2, {kLong, 0x0F72, 0}};
    case 0x0F75:
      return {2, {kLong, 0x0F74, 0}};
    case 0x0F81:
      return {2, {kLong, kRi, 0}};
    case 0x0F76:
      return {2, {0x0FB2, kRi, 0}};
    case 0x0F77:
      return {3, {0x0FB2, kLong, kRi}};
    case 0x0F78:
      return {2, {0x0FB3, kRi, 0}};
    case 0x0F79:
      return {3, {0x0FB3, kLong, kRi}};
    default:
      return {};
  }
}

#endif  // ACIP_UNICODE_TIBETANCODEPOINTS_H_
