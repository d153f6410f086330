// The Tibetan code points the engine reads and writes, by their Unicode
// names, and the one table of marks: each mark's code point as ACIP and as
// EWTS write it.
#ifndef ACIP_UNICODE_CODEPOINTS_H_
#define ACIP_UNICODE_CODEPOINTS_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The Tibetan block.
inline constexpr char32_t kFirstTibetan = 0x0F00;
inline constexpr char32_t kLastTibetan = 0x0FFF;
constexpr bool IsTibetan(char32_t c) { return c >= kFirstTibetan && c <= kLastTibetan; }

// The letters that head a stack, U+0F40 to U+0F6C.
inline constexpr char32_t kFirstLetter = 0x0F40;
inline constexpr char32_t kLastLetter = 0x0F6C;
inline constexpr char32_t kLetterKa = 0x0F40;
inline constexpr char32_t kLetterKha = 0x0F41;
inline constexpr char32_t kLetterGa = 0x0F42;
inline constexpr char32_t kLetterNga = 0x0F44;
inline constexpr char32_t kLetterCa = 0x0F45;
inline constexpr char32_t kLetterCha = 0x0F46;
inline constexpr char32_t kLetterJa = 0x0F47;
inline constexpr char32_t kLetterNya = 0x0F49;
inline constexpr char32_t kLetterTta = 0x0F4A;
inline constexpr char32_t kLetterTtha = 0x0F4B;
inline constexpr char32_t kLetterDda = 0x0F4C;
inline constexpr char32_t kLetterNna = 0x0F4E;
inline constexpr char32_t kLetterTa = 0x0F4F;
inline constexpr char32_t kLetterTha = 0x0F50;
inline constexpr char32_t kLetterDa = 0x0F51;
inline constexpr char32_t kLetterNa = 0x0F53;
inline constexpr char32_t kLetterPa = 0x0F54;
inline constexpr char32_t kLetterPha = 0x0F55;
inline constexpr char32_t kLetterBa = 0x0F56;
inline constexpr char32_t kLetterMa = 0x0F58;
inline constexpr char32_t kLetterTsa = 0x0F59;
inline constexpr char32_t kLetterTsha = 0x0F5A;
inline constexpr char32_t kLetterDza = 0x0F5B;
inline constexpr char32_t kLetterWa = 0x0F5D;
inline constexpr char32_t kLetterZha = 0x0F5E;
inline constexpr char32_t kLetterZa = 0x0F5F;
inline constexpr char32_t kLetterAchung = 0x0F60;  // 'A
inline constexpr char32_t kLetterYa = 0x0F61;
inline constexpr char32_t kLetterRa = 0x0F62;
inline constexpr char32_t kLetterLa = 0x0F63;
inline constexpr char32_t kLetterSha = 0x0F64;
inline constexpr char32_t kLetterSsa = 0x0F65;
inline constexpr char32_t kLetterSa = 0x0F66;
inline constexpr char32_t kLetterHa = 0x0F67;
inline constexpr char32_t kLetterAchen = 0x0F68;  // A
inline constexpr char32_t kFixedRa = 0x0F6A;      // RA over W, Y, SH, S, sh

// The subjoined letters, U+0F90 to U+0FBC: each letter's form under
// another, 0x50 further on, then the fixed forms.
inline constexpr char32_t kFirstSubjoined = 0x0F90;
inline constexpr char32_t kLastSubjoined = 0x0FBC;
inline constexpr char32_t kSubjoinedOffset = kFirstSubjoined - kFirstLetter;
constexpr char32_t Subjoined(char32_t letter) { return letter + kSubjoinedOffset; }
inline constexpr char32_t kSubjoinedWa = Subjoined(kLetterWa);  // the wa-zur
inline constexpr char32_t kSubjoinedSsa = Subjoined(kLetterSsa);
inline constexpr char32_t kSubjoinedHa = Subjoined(kLetterHa);
inline constexpr char32_t kSubjoinedAchen = Subjoined(kLetterAchen);
inline constexpr char32_t kFixedSubjoinedWa = 0x0FBA;
inline constexpr char32_t kFixedSubjoinedYa = 0x0FBB;
inline constexpr char32_t kFixedSubjoinedRa = 0x0FBC;

// The vowel signs. The long mark is the subjoined a-chung of a long vowel.
inline constexpr char32_t kLongMark = 0x0F71;
inline constexpr char32_t kVowelSignI = 0x0F72;
inline constexpr char32_t kVowelSignU = 0x0F74;
inline constexpr char32_t kVowelSignE = 0x0F7A;
inline constexpr char32_t kVowelSignEe = 0x0F7B;
inline constexpr char32_t kVowelSignO = 0x0F7C;
inline constexpr char32_t kVowelSignOo = 0x0F7D;
inline constexpr char32_t kVowelSignReversedI = 0x0F80;

// The signs and marks a stack may take after its vowel.
inline constexpr char32_t kAnusvara = 0x0F7E;     // rjes su nga ro
inline constexpr char32_t kVisarga = 0x0F7F;      // rnam bcad
inline constexpr char32_t kNada = 0x0F82;         // nyi zla naa da
inline constexpr char32_t kCandrabindu = 0x0F83;  // sna ldan
inline constexpr char32_t kVirama = 0x0F84;       // halanta
inline constexpr char32_t kPaluta = 0x0F85;
inline constexpr char32_t kLciRtags = 0x0F86;
inline constexpr char32_t kYangRtags = 0x0F87;
inline constexpr char32_t kNgasBzungNyiZla = 0x0F35;  // marks on a stack
inline constexpr char32_t kNgasBzungSgorRtags = 0x0F37;
inline constexpr char32_t kTsaPhru = 0x0F39;

// Punctuation.
inline constexpr char32_t kYigMgo = 0x0F04;         // the head mark
inline constexpr char32_t kYigMgoClosing = 0x0F05;  // sgab ma, its closing mark
inline constexpr char32_t kYigMgoPhurShad = 0x0F06;
inline constexpr char32_t kYigMgoTshegShad = 0x0F07;
inline constexpr char32_t kSbrulShad = 0x0F08;
inline constexpr char32_t kTsheg = 0x0F0B;
inline constexpr char32_t kNonBreakingTsheg = 0x0F0C;  // tsheg bstar
inline constexpr char32_t kShad = 0x0F0D;
inline constexpr char32_t kDoubleShad = 0x0F0E;  // nyis shad
inline constexpr char32_t kTshegShad = 0x0F0F;
inline constexpr char32_t kRinChenSpungsShad = 0x0F11;
inline constexpr char32_t kGterTsheg = 0x0F14;
inline constexpr char32_t kCheMgo = 0x0F38;
inline constexpr char32_t kAngKhangOpen = 0x0F3C;  // gyon: the opening parenthesis
inline constexpr char32_t kAngKhangClose = 0x0F3D;

// The digits zero to nine, in order.
inline constexpr char32_t kDigitZero = 0x0F20;
inline constexpr char32_t kDigitNine = 0x0F29;

// Drawn under a mark with no letter to stand on; no Tibetan.
inline constexpr char32_t kDottedCircle = 0x25CC;

// Where a mark stands, as EWTS writes it.
enum class MarkPlace : std::uint8_t {
  kApart,        // between syllables
  kOnStack,      // one of a stack's signs, after its vowel
  kAfterLetter,  // its EWTS letter only right after a letter; elsewhere its code
};

// A mark of the Tibetan block as ACIP and EWTS write it.
struct TibetanMark {
  char32_t code;
  char acip;              // its ACIP byte; 0: ACIP writes it otherwise or not at all
  std::string_view ewts;  // empty: EWTS has no letter for it and writes its code
  MarkPlace place;
};

// The marks of either scheme. ACIP writes the yig mgo only with its closing
// marks ('*' and '#', AcipMarkCodes), the ang khang as a pair of '/', the
// double shad never (',,' is two shads); EWTS has no letter for the che mgo.
inline constexpr TibetanMark kTibetanMarks[] = {
    {kTsheg, ' ', " ", MarkPlace::kApart},
    {kNonBreakingTsheg, '.', "*", MarkPlace::kApart},
    {kShad, ',', "/", MarkPlace::kApart},
    {kDoubleShad, 0, "//", MarkPlace::kApart},
    {kTshegShad, 0, ";", MarkPlace::kApart},
    {kRinChenSpungsShad, ';', "|", MarkPlace::kApart},
    {kGterTsheg, 0, ":", MarkPlace::kApart},
    {kSbrulShad, '`', "!", MarkPlace::kApart},
    {kYigMgo, 0, "@", MarkPlace::kApart},
    {kYigMgoClosing, 0, "#", MarkPlace::kApart},
    {kYigMgoPhurShad, 0, "$", MarkPlace::kApart},
    {kYigMgoTshegShad, 0, "%", MarkPlace::kApart},
    {kAngKhangOpen, 0, "(", MarkPlace::kApart},
    {kAngKhangClose, 0, ")", MarkPlace::kApart},
    {kCheMgo, '^', "", MarkPlace::kApart},
    {kAnusvara, 'm', "M", MarkPlace::kOnStack},
    {kVisarga, ':', "H", MarkPlace::kOnStack},
    {kNada, 0, "~M`", MarkPlace::kOnStack},
    {kCandrabindu, 0, "~M", MarkPlace::kOnStack},
    {kNgasBzungSgorRtags, 'o', "X", MarkPlace::kOnStack},
    {kVirama, '\\', "?", MarkPlace::kAfterLetter},
    {kPaluta, '&', "&", MarkPlace::kAfterLetter},
};

namespace code_points_internal {

inline constexpr std::uint8_t kNoMark = 0xFF;

constexpr std::array<std::uint8_t, 256> MakeMarkIndex() {
  std::array<std::uint8_t, 256> index{};
  for (std::uint8_t& i : index) i = kNoMark;
  for (std::size_t m = 0; m < std::size(kTibetanMarks); ++m) {
    index[kTibetanMarks[m].code - kFirstTibetan] = static_cast<std::uint8_t>(m);
  }
  return index;
}

inline constexpr std::array<std::uint8_t, 256> kMarkIndex = MakeMarkIndex();

constexpr std::array<std::uint8_t, 256> MakeAcipIndex() {
  std::array<std::uint8_t, 256> index{};
  for (std::uint8_t& i : index) i = kNoMark;
  for (std::size_t m = 0; m < std::size(kTibetanMarks); ++m) {
    if (kTibetanMarks[m].acip != 0) {
      index[static_cast<unsigned char>(kTibetanMarks[m].acip)] = static_cast<std::uint8_t>(m);
    }
  }
  return index;
}

inline constexpr std::array<std::uint8_t, 256> kAcipIndex = MakeAcipIndex();

}  // namespace code_points_internal

// The mark of code point c; null when c is no mark of the table.
constexpr const TibetanMark* MarkOf(char32_t c) {
  if (!IsTibetan(c)) return nullptr;
  const std::uint8_t m = code_points_internal::kMarkIndex[c - kFirstTibetan];
  return m == code_points_internal::kNoMark ? nullptr : &kTibetanMarks[m];
}

// The mark ACIP writes as byte c; null when c writes none of the table.
constexpr const TibetanMark* AcipMark(unsigned char c) {
  const std::uint8_t m = code_points_internal::kAcipIndex[c];
  return m == code_points_internal::kNoMark ? nullptr : &kTibetanMarks[m];
}

// ACIP's '*' and '#': the yig mgo with one and with two closing marks.
inline constexpr char32_t kAcipYigMgo[] = {kYigMgo, kYigMgoClosing, kYigMgoClosing};

// The code points ACIP byte c stands for as a mark: '*' and '#' the yig mgo
// with its closing marks, any other byte of the table its mark; empty for
// a byte that is no mark.
constexpr std::u32string_view AcipMarkCodes(unsigned char c) {
  if (c == '*') return std::u32string_view(kAcipYigMgo, 2);
  if (c == '#') return std::u32string_view(kAcipYigMgo, 3);
  // By the index, not the pointer: a sanitizer's build cannot compare an
  // element's address with null in a constant expression.
  const std::uint8_t m = code_points_internal::kAcipIndex[c];
  return m == code_points_internal::kNoMark ? std::u32string_view()
                                            : std::u32string_view(&kTibetanMarks[m].code, 1);
}

#endif  // ACIP_UNICODE_CODEPOINTS_H_
