// The glyph codes the engine writes, by the mark or vowel they set. Latin
// characters written as themselves in Geneva ('.', '(', ']', digits, ...)
// are written as the characters.
#ifndef ACIP_CONVERT_GLYPHS_H_
#define ACIP_CONVERT_GLYPHS_H_

// LTibetan marks.
inline constexpr unsigned char kGlyphSyllableMark = 45;  // '-'; also written in other fonts
inline constexpr unsigned char kGlyphClauseMark = 33;    // '!', for ','
inline constexpr unsigned char kGlyphStar = 41;          // ')', for '*' and first for '#'
inline constexpr unsigned char kGlyphHashEnd = 226;      // second for '#'
inline constexpr unsigned char kGlyphColon = 173;        // for ':'
inline constexpr unsigned char kGlyphCaret = 55;         // '7', for '^'
inline constexpr unsigned char kGlyphGrave = 95;         // '_', for '`' and 0xB4

// LTibetanExtension marks.
inline constexpr unsigned char kGlyphBackslash = 158;  // for '\'
inline constexpr unsigned char kGlyphSemicolon = 33;   // '!', for ';'
inline constexpr unsigned char kGlyphSlashOpen = 91;   // '[', for the first '/' of a pair
inline constexpr unsigned char kGlyphSlashClose = 93;  // ']', for the second

// Geneva: a ',' right after a digit.
inline constexpr unsigned char kGlyphDigitComma = ')';

// LTibetan vowel signs; "Alt" after the glyphs that take the alternative sign.
inline constexpr unsigned char kSignE = 42;  // '*'
inline constexpr unsigned char kSignEAlt = 161;
inline constexpr unsigned char kSignI = 35;  // '#'
inline constexpr unsigned char kSignIAlt = 220;
inline constexpr unsigned char kSignO = 40;  // '('
inline constexpr unsigned char kSignOAlt = 225;
inline constexpr unsigned char kSignUDollar = 36;     // '$'
inline constexpr unsigned char kSignUPercent = 37;    // '%'
inline constexpr unsigned char kSignUCaret = 94;      // '^', also after glyphs in no U set
inline constexpr unsigned char kSignUAmpersand = 38;  // '&'
inline constexpr unsigned char kSignReversedI = 203;  // for 'i'
inline constexpr unsigned char kSignEE = 204;         // a second letter E
inline constexpr unsigned char kSignOO = 205;         // a second letter O
inline constexpr unsigned char kSignIi = 76;          // 'L', a second letter i
inline constexpr unsigned char kSignAnusvara = 61;    // '=', for Am, and before a U sign for Um
inline constexpr unsigned char kSignEm = 135;
inline constexpr unsigned char kSignIm = 134;
inline constexpr unsigned char kSignOmEnd = 177;  // after kSignO, for Om
inline constexpr unsigned char kSignHUm = 80;     // 'P', for Um after H and an apostrophe

#endif  // ACIP_CONVERT_GLYPHS_H_
