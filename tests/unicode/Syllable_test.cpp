// One syllable read into Unicode stacks: ACIP in, code points, the last stack
// and the reports out.
#include "unicode/Syllable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

namespace {

class RecordingSink : public SyllableIssueSink {
 public:
  void Report(std::size_t offset, std::size_t length, WarningLevel severity,
              std::string_view what) override {
    if (!text.empty()) text += "; ";
    text += std::to_string(offset) + "+" + std::to_string(length) +
            (severity == WarningLevel::kWarning ? " warning: " : " note: ") + std::string(what);
  }
  std::string text;
};

std::string Hex(const std::u32string& codes) {
  std::string text;
  for (char32_t c : codes) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%s%04X", text.empty() ? "" : " ",
                  static_cast<unsigned>(c));
    text += buffer;
  }
  return text;
}

constexpr const char* kOnlyVowel = "0+1 warning: syllable of only a vowel";
constexpr const char* kSanskritNote = "0+4 note: no native reading fits: read as Sanskrit stacks";
constexpr const char* kVowelFirst =
    "0+1 warning: syllable that starts with a vowel, not the letter A";
constexpr const char* kOddSuffixes =
    "2+2 warning: second suffix S after a suffix other than G, NG, B or M";
constexpr const char* kForeign = "0+1 warning: letter that ACIP does not use";
const std::string kLowerRun = "lower-case letters that mean nothing";
// The report of a lower-case letter that means nothing at offset.
std::string Lower(int offset) {
  return std::to_string(offset) + "+1 warning: lower-case letter that means nothing";
}

TEST(UnicodeSyllableTest, Readings) {
  static const struct {
    const char* why;
    const char* acip;
    const char* codes;
    std::optional<LastStack> last;  // checked when given
    std::string reports;            // always checked: "" is none
  } kCases[] = {
      // Letters, longest first.
      {"TS is TSHA", "TSA", "0F5A", {}, ""},
      {"TZ is TSA", "TZA", "0F59", {}, ""},
      {"ZH is one letter", "ZHA", "0F5E", {}, ""},
      {"DZH is one letter, written decomposed", "DZHA", "0F5B 0FB7", {}, ""},
      {"K then SH, stacked; Ksh was likely meant", "KSHA", "0F40 0FB4", {}, kSanskritNote},
      {"Ksh is KSSA, written decomposed", "KshA", "0F40 0FB5", {}, ""},
      {"inherent A adds nothing", "KA", "0F40", LastStack::kGaOrKa, ""},
      {"aspirate written decomposed", "BHI", "0F56 0FB7 0F72", {}, ""},
      {"GH", "GHA", "0F42 0FB7", {}, ""},
      {"DH", "DHA", "0F51 0FB7", {}, ""},
      {"dH", "dHA", "0F4C 0FB7", {}, ""},
      {"retroflex TTA", "tA", "0F4A", {}, ""},
      {"retroflex TTHA", "thA", "0F4B", {}, ""},
      {"retroflex DDA", "dA", "0F4C", {}, ""},
      {"retroflex NNA", "nA", "0F4E", {}, ""},
      {"retroflex SSA", "shA", "0F65", {}, ""},
      {"retroflex with long vowel", "t'I", "0F4A 0F71 0F72", {}, ""},
      {"lower-case slip read as its capital", "kA", "0F40", {}, Lower(0)},
      {"lower-case h after a capital is H", "Kha", "0F41", {}, "1+2 warning: " + kLowerRun},
      // Typed in lower case: one report for the word, the legal n as it
      // stands, the vowel its lower case hid no slip of its own.
      {"a word in lower case",
       "sangs",
       "0F66 0F4E 0F92 0FB6",
       {},
       "0+5 warning: word in lower case"},
      {"a word in lower case without a vowel",
       "bo",
       "0F56 0F37",
       {},
       "0+2 warning: word in lower case"},
      {"a run ends at a capital",
       "kAka",
       "0F40 0F40",
       {},
       Lower(0) + "; 2+2 warning: " + kLowerRun},
      {"d then a slipped h is dH", "dhA", "0F4C 0FB7", {}, Lower(1)},
      {"m before any vowel is no anusvara", "mA", "0F58", {}, Lower(0)},
      {"o inside a syllable is O", "KoS", "0F40 0F7C 0F66", {}, Lower(1)},
      {"a letter ACIP does not use is kept", "XA", "0058", {}, kForeign},
      {"in lower case too, reported once", "xA", "0078", {}, kForeign},

      // Vowels and marks.
      {"vowel-initial: letter A first", "AI", "0F68 0F72", {}, ""},
      {"AA is the letter A", "AA", "0F68", {}, ""},
      {"A alone is the letter A", "A", "0F68", {}, ""},
      {"vowel-initial with anusvara", "AOm", "0F68 0F7C 0F7E", {}, ""},
      {"AU", "AU", "0F68 0F74", {}, ""},
      {"the letter A with a long vowel", "A'A", "0F68 0F71", {}, ""},
      {"AE", "AE", "0F68 0F7A", {}, ""},
      {"AO", "AO", "0F68 0F7C", {}, ""},
      {"only a vowel", "I", "0F68 0F72", {}, kOnlyVowel},
      {"only a doubled vowel", "EE", "0F68 0F7B", {}, "0+2 warning: syllable of only a vowel"},
      {"OM is O on the letter A, then MA; the A is missing",
       "OM",
       "0F68 0F7C 0F58",
       {},
       kVowelFirst},
      {"a vowel first, then a suffix", "ES", "0F68 0F7A 0F66", {}, kVowelFirst},
      {"a vowel first, then an a-chung ending",
       "EPA'I",
       "0F68 0F7A 0F54 0F60 0F72",
       {},
       kVowelFirst},
      {"long A", "K'A", "0F40 0F71", {}, ""},
      {"long A after MA", "M'A", "0F58 0F71", {}, ""},
      {"long I", "K'I", "0F40 0F71 0F72", {}, ""},
      {"long U", "K'U", "0F40 0F71 0F74", {}, ""},
      {"long reversed gigu under subjoined R", "KR'i", "0F40 0FB2 0F71 0F80", {}, ""},
      {"reversed gigu under subjoined R", "KRi", "0F40 0FB2 0F80", {}, ""},
      {"long reversed gigu under subjoined L", "KL'i", "0F40 0FB3 0F71 0F80", {}, ""},
      {"vocalic r", "Ri", "0F62 0F80", {}, ""},
      {"vocalic l", "Li", "0F63 0F80", {}, ""},
      {"doubled drengbu", "KEE", "0F40 0F7B", {}, ""},
      {"doubled naro", "KOO", "0F40 0F7D", {}, ""},
      {"anusvara", "HUm", "0F67 0F74 0F7E", {}, ""},
      {"anusvara after a long vowel", "H'Um", "0F67 0F71 0F74 0F7E", {}, ""},
      {"anusvara after A", "KAm", "0F40 0F7E", LastStack::kOther, ""},
      {"anusvara after O", "KOm", "0F40 0F7C 0F7E", {}, ""},
      {"anusvara after EE", "KEEm", "0F40 0F7B 0F7E", {}, ""},
      {"anusvara after a suffix",
       "LAGm",
       "0F63 0F42 0F7E",
       {},
       "3+1 warning: anusvara after a consonant"},
      {"anusvara after a retroflex letter",
       "PHAtm",
       "0F55 0F4A 0F7E",
       {},
       "4+1 warning: anusvara after a consonant"},
      {"m opening a syllable is no anusvara", "mA", "0F58", {}, Lower(0)},
      {"visarga", "KA:", "0F40 0F7F", {}, ""},
      {"visarga after a stack", "HRI:", "0F67 0FB2 0F72 0F7F", {}, ""},
      {"visarga inside a word ends a stack", "DU:KHA", "0F51 0F74 0F7F 0F41", {}, ""},
      {"anusvara inside a word ends a stack", "SAmSK'A", "0F66 0F7E 0F66 0F90 0F71", {}, ""},
      {"mark 0F37 ending a syllable", "LTADo", "0F63 0F9F 0F51 0F37", {}, ""},
      {"vowel after a vowel stands on the letter A",
       "PHIIR",
       "0F55 0F72 0F68 0F72 0F62",
       {},
       "3+1 warning: vowel after a vowel"},

      // RA and W.
      {"wa-zur under a subjoined R", "GRVA", "0F42 0FB2 0FAD", {}, ""},
      {"wa-zur keeps the prefix", "BCVA", "0F56 0F45 0FAD", {}, ""},
      {"wa-zur under ZH", "ZHVA", "0F5E 0FAD", {}, ""},
      {"wa-zur, then suffixes side by side", "DVAGS", "0F51 0FAD 0F42 0F66", {}, ""},
      {"fixed RA over W", "R+WA", "0F6A 0FBA", {}, ""},
      {"fixed RA over Y", "KAR+YA", "0F40 0F6A 0FBB", {}, ""},
      {"fixed RA over SH", "DARSHA", "0F51 0F6A 0FB4", {}, ""},
      {"fixed RA over SSA", "R+shA", "0F6A 0FB5", {}, ""},
      {"subjoined RA stays", "Y+RA", "0F61 0FB2", {}, ""},
      {"W under a letter is 0FBA", "T+WA", "0F4F 0FBA", {}, ""},
      {"RA over L is the plain RA", "RLUNG", "0F62 0FB3 0F74 0F44", {}, ""},
      {"wa-zur under RTZ, as the grammars give it", "RTZVA", "0F62 0FA9 0FAD", {}, ""},
      {"wa-zur under a prefixed DR", "'DRVA", "0F60 0F51 0FB2 0FAD", {}, ""},
      {"wa-zur alone", "VA", "0F5D", {}, "0+1 warning: wa-zur with no letter above it"},

      // The native syllable.
      {"prefix, superscript, root, subscript, vowel, two suffixes", "BSGRUBS",
       "0F56 0F66 0F92 0FB2 0F74 0F56 0F66", LastStack::kOther, ""},
      {"prefix B over superscribed RT", "BRTAN", "0F56 0F62 0F9F 0F53", {}, ""},
      {"prefix ' over GY", "'GYUR", "0F60 0F42 0FB1 0F74 0F62", {}, ""},
      {"prefix D: DM is no native stack",
       "DMIGS",
       "0F51 0F58 0F72 0F42 0F66",
       {},
       "0+2 note: prefix read where a Sanskrit stack could stand"},
      {"prefix B: BD is no native stack", "BDAG", "0F56 0F51 0F42", LastStack::kGaOrKa,
       "0+2 note: prefix read where a Sanskrit stack could stand"},
      {"prefix B over KR", "BKRA", "0F56 0F40 0FB2", {}, ""},
      {"prefix M, suffix '", "MKHA'", "0F58 0F41 0F60", {}, ""},
      {"prefix B over SR", "BSREG", "0F56 0F66 0FB2 0F7A 0F42", {}, ""},
      {"prefix B over SR, suffix NG", "BSRUNG", "0F56 0F66 0FB2 0F74 0F44", LastStack::kNga, ""},
      {"prefix B over RL", "BRLABS", "0F56 0F62 0FB3 0F56 0F66", {}, ""},
      {"prefix B over SKY", "BSKYED", "0F56 0F66 0F90 0FB1 0F7A 0F51", {}, ""},
      {"prefix B over RGY", "BRGYAD", "0F56 0F62 0F92 0FB1 0F51", {}, ""},
      {"prefix B over RNY", "BRNYES", "0F56 0F62 0F99 0F7A 0F66", {}, ""},
      {"prefix D before B", "DBANG", "0F51 0F56 0F44", LastStack::kNga, ""},
      {"prefix D before P", "DPAL", "0F51 0F54 0F63", {}, ""},
      {"prefix ' over BR", "'BRAS", "0F60 0F56 0FB2 0F66", {}, ""},
      {"prefix M before NG", "MNGON", "0F58 0F44 0F7C 0F53", {}, ""},
      {"prefix G before N, worth a note",
       "GNAS",
       "0F42 0F53 0F66",
       {},
       "0+2 note: prefix read where a Sanskrit stack could stand"},
      {"prefix D before G, ends in '",
       "DGA'",
       "0F51 0F42 0F60",
       {},
       "0+2 note: prefix read where a Sanskrit stack could stand"},
      {"the stack wins over a prefix", "GYA", "0F42 0FB1", {}, ""},
      {"GYI is a stack", "GYI", "0F42 0FB1 0F72", LastStack::kOther, ""},
      {"GYIS", "GYIS", "0F42 0FB1 0F72 0F66", {}, ""},
      {"KYI", "KYI", "0F40 0FB1 0F72", {}, ""},
      {"KHYAD", "KHYAD", "0F41 0FB1 0F51", {}, ""},
      {"BYANG: BY is a stack", "BYANG", "0F56 0FB1 0F44", LastStack::kNga, ""},
      {"BLA: BL is a stack", "BLA", "0F56 0FB3", {}, ""},
      {"DRUG: DR is a stack, D no prefix of R", "DRUG", "0F51 0FB2 0F74 0F42", LastStack::kGaOrKa,
       ""},
      {"SPYOD", "SPYOD", "0F66 0FA4 0FB1 0F7C 0F51", {}, ""},
      {"SNGA", "SNGA", "0F66 0F94", {}, ""},
      {"LNGA: the last stack is no lone NGA", "LNGA", "0F63 0F94", LastStack::kOther, ""},
      {"RGYAL", "RGYAL", "0F62 0F92 0FB1 0F63", {}, ""},
      {"SGRUB", "SGRUB", "0F66 0F92 0FB2 0F74 0F56", {}, ""},
      {"LHA: L over H", "LHA", "0F63 0FB7", {}, ""},
      {"'- parts prefix and root", "G-YA", "0F42 0F61", {}, ""},
      {"the older GA-YA means G-YA", "GA-YA", "0F42 0F61", {}, ""},
      {"the older GA-Y with suffixes", "GA-YOGS", "0F42 0F61 0F7C 0F42 0F66", {}, ""},
      {"G-Y with suffixes", "G-YOGS", "0F42 0F61 0F7C 0F42 0F66", {}, ""},
      {"DMA without + is prefix D",
       "DMA",
       "0F51 0F58",
       {},
       "0+2 note: prefix read where a Sanskrit stack could stand"},
      {"NYA without + is one letter", "NYA", "0F49", {}, ""},
      {"+ forces a stack", "D+MA", "0F51 0FA8", {}, ""},
      {"+ parts NY", "N+YA", "0F53 0FB1", {}, ""},
      {"+ parts TS", "T+SA", "0F4F 0FB6", {}, ""},
      {"+ where not needed", "G+YA", "0F42 0FB1", {}, ""},
      {"- forbids a stack", "KAR-YA", "0F40 0F62 0F61", {}, ""},
      {"- between two parts of a Sanskrit word", "SH'A-KYA", "0F64 0F71 0F40 0FB1", {}, ""},
      // Each part its own syllable: no Sanskrit stack DG, SG or DB across the whole.
      {"- with vowels on both sides parts two syllables", "DGE-SLONG",
       "0F51 0F42 0F7A 0F66 0FB3 0F7C 0F44", LastStack::kNga,
       "0+2 note: prefix read where a Sanskrit stack could stand"},
      {"suffixes before -", "SANGS-RGYAS", "0F66 0F44 0F66 0F62 0F92 0FB1 0F66", {}, ""},
      {"G-Y, then a part with a prefix", "G-YANG-DKAR", "0F42 0F61 0F44 0F51 0F40 0F62", {}, ""},
      {"a part's reports at their place in the syllable",
       "BSGRUBS-ZZA",
       "0F56 0F66 0F92 0FB2 0F74 0F56 0F66 0F5F 0FAF",
       {},
       "8+3 warning: fits neither Tibetan spelling nor a Sanskrit stack"},

      // A-chung endings.
      {"'I", "PA'I", "0F54 0F60 0F72", {}, ""},
      {"'U", "DE'U", "0F51 0F7A 0F60 0F74", {}, ""},
      {"'O", "BA'O", "0F56 0F60 0F7C", {}, ""},
      {"'AM", "BA'AM", "0F56 0F60 0F58", {}, ""},
      {"'ANG", "PA'ANG", "0F54 0F60 0F44", LastStack::kNga, ""},
      {"'O after a stack", "MCHI'O", "0F58 0F46 0F72 0F60 0F7C", {}, ""},
      {"'I after a prefixed stack", "'GRO'I", "0F60 0F42 0FB2 0F7C 0F60 0F72", {}, ""},
      {"'UR", "LE'UR", "0F63 0F7A 0F60 0F74 0F62", {}, ""},
      {"'GRO", "'GRO", "0F60 0F42 0FB2 0F7C", {}, ""},

      // Sanskrit.
      {"each vowel ends one stack", "PADMA", "0F54 0F51 0FA8", {}, ""},
      {"the same with +", "PAD+MA", "0F54 0F51 0FA8", {}, ""},
      {"+ inside a Sanskrit word", "PAD+ME", "0F54 0F51 0FA8 0F7A", {}, ""},
      {"DZ then R", "BADZRA", "0F56 0F5B 0FB2", {}, ""},
      {"three in one stack", "SATTVA", "0F66 0F4F 0F9F 0FAD", {}, ""},
      {"NG over K: the last stack is no lone KA", "LANGKA", "0F63 0F44 0F90", LastStack::kOther,
       ""},
      {"long A after a stack of two", "PRADZNY'A", "0F54 0FB2 0F5B 0F99 0F71", {}, ""},
      {"+ before an aspirate", "BUD+DHA", "0F56 0F74 0F51 0FA1 0FB7", {}, ""},
      {"a single last consonant stands alone", "PHAt", "0F55 0F4A", {}, ""},
      {"the last consonants make one stack", "BHAGS", "0F56 0FB7 0F42 0FB6", {}, ""},
      {"a single last consonant after a stack", "PADMAS", "0F54 0F51 0FA8 0F66", {}, ""},
      {"SHR is no native stack", "SHRI", "0F64 0FB2 0F72", {}, kSanskritNote},
      {"a-chung with a vowel after a long vowel",
       "GANG+G'A'I",
       "0F42 0F44 0F92 0F71 0F60 0F72",
       {},
       ""},
      {"vowel-initial Sanskrit", "AUTPALA", "0F68 0F74 0F4F 0FA4 0F63", {}, ""},
      {"last stack not a native ending",
       "BHAKT",
       "0F56 0FB7 0F40 0F9F",
       {},
       "3+2 warning: last stack without a vowel"},

      // Slips.
      {"ZA under a letter: no Sanskrit stack",
       "GZZAN",
       "0F42 0FAF 0FAF 0F53",
       {},
       "0+5 warning: fits neither Tibetan spelling nor a Sanskrit stack"},
      {"a doubled letter opening a syllable",
       "LLE'I",
       "0F63 0FB3 0F7A 0F60 0F72",
       {},
       "0+5 warning: fits neither Tibetan spelling nor a Sanskrit stack"},
      {"four letters in one stack: a missing tsheg",
       "BSGRUBSPA",
       "0F56 0FB6 0F92 0FB2 0F74 0F56 0FB6 0FA4",
       {},
       "0+9 warning: fits neither Tibetan spelling nor a Sanskrit stack"},
      {"native letters and one vowel, yet no native reading",
       "DNAG",
       "0F51 0FA3 0F42",
       {},
       kSanskritNote},
      // A second suffix S after one that takes none: the letters side by
      // side, as written, and reported.
      {"second suffix S after N", "MANS", "0F58 0F53 0F66", {}, kOddSuffixes},
      {"second suffix S after R", "MARS", "0F58 0F62 0F66", {}, kOddSuffixes},
      {"second suffix S after S", "MASS", "0F58 0F66 0F66", {}, kOddSuffixes},
      {"two suffixes that end no syllable",
       "KYANGG",
       "0F40 0FB1 0F44 0F92",
       {},
       "3+3 warning: last stack without a vowel"},
      {"no vowel", "K", "0F40", {}, "0+1 warning: syllable without a vowel"},
      {"no vowel, one stack", "NGS", "0F44 0FB6", {}, "0+3 warning: syllable without a vowel"},
      {"+ at the end", "KA+", "0F40", {}, "2+1 warning: '+' with no letter after it"},
      {"+ at the start", "+KA", "0F40", {}, "0+1 warning: '+' with no letter before it"},
      // No stack to force: SA and MA stand side by side, as the writer meant.
      {"+ after a vowel",
       "SA+MA",
       "0F66 0F58",
       {},
       "2+1 warning: '+' after a vowel, where it stacks nothing"},
      {"a lone ':' stands on the dotted circle",
       ":",
       "25CC 0F7F",
       {},
       "0+1 warning: ':' with no letter before it"},
      {"- at the end", "GA-", "0F42", {}, "2+1 warning: '-' with no letter after it"},
      {"- at the start", "-KA", "0F40", {}, "0+1 warning: '-' with nothing before it"},
  };
  SyllableReader reader;
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.why) + ": " + c.acip);
    std::u32string out = U"\u0F0B";  // appended to, never replaced
    RecordingSink sink;
    const LastStack last = reader.Read(c.acip, &out, &sink);
    ASSERT_EQ(out[0], U'\u0F0B');
    EXPECT_EQ(Hex(out.substr(1)), c.codes);
    if (c.last) {
      EXPECT_EQ(static_cast<int>(last), static_cast<int>(*c.last));
    }
    EXPECT_EQ(sink.text, c.reports);
  }
}

TEST(UnicodeSyllableTest, LongSyllablesKeepTheirOrder) {
  // Twenty slips, each a run of its own, and the two warnings of the whole
  // syllable found after them: in order of offset, and of one offset only
  // the first found.
  std::string slips;
  std::string slipCodes = "0F40";
  std::string slipReports = "0+40 warning: fits neither Tibetan spelling nor a Sanskrit stack";
  // Thirty vowels, each parted from the next by '-': thirty syllables.
  std::string parts;
  std::string partCodes;
  for (int i = 0; i < 30; ++i) {
    if (i < 20) {
      slips += "Kk";
      slipCodes += i == 0 ? " 0F90" : " 0F90 0F90";
      slipReports += "; " + Lower(2 * i + 1);
    }
    parts += "A-";
    partCodes += i == 0 ? "0F68" : " 0F68";
  }
  const struct {
    std::string acip;
    std::string codes;
    std::string reports;
  } kCases[] = {
      {slips, slipCodes, slipReports},
      {parts, partCodes, "59+1 warning: '-' with no letter after it"},
      {"-----", "",
       "0+1 warning: '-' with nothing before it; 1+1 warning: '-' with nothing before it; "
       "2+1 warning: '-' with nothing before it; 3+1 warning: '-' with nothing before it; "
       "4+1 warning: '-' with nothing before it"},
  };
  SyllableReader reader;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.acip);
    std::u32string out;
    RecordingSink sink;
    reader.Read(c.acip, &out, &sink);
    EXPECT_EQ(Hex(out), c.codes);
    EXPECT_EQ(sink.text, c.reports);
  }
}

TEST(UnicodeSyllableTest, LastStackForTheLayout) {
  static const struct {
    const char* acip;
    LastStack last;
  } kCases[] = {
      {"DANG", LastStack::kNga},   {"NGO", LastStack::kNga},     {"NGU", LastStack::kNga},
      {"LNGA", LastStack::kOther}, {"ZHIG", LastStack::kGaOrKa}, {"DGE", LastStack::kGaOrKa},
      {"GO", LastStack::kGaOrKa},  {"GU", LastStack::kOther},    {"KYA", LastStack::kOther},
      {"BKA'", LastStack::kOther}, {"PAK", LastStack::kGaOrKa},  {"G'A", LastStack::kOther},
  };
  SyllableReader reader;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.acip);
    std::u32string out;
    EXPECT_EQ(static_cast<int>(reader.Read(c.acip, &out, nullptr)), static_cast<int>(c.last));
  }
}

TEST(UnicodeSyllableTest, SyllableBytes) {
  for (int c = 0; c < 256; ++c) {
    const bool expected = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '\'' ||
                          c == '+' || c == '-' || c == ':';
    EXPECT_EQ(IsSyllableByte(static_cast<unsigned char>(c)), expected) << c;
  }
}

TEST(UnicodeSyllableTest, TheSameBytesGiveTheSameReading) {
  // A long syllable in between must leave nothing behind for the next.
  std::u32string first;
  std::u32string again;
  RecordingSink firstSink;
  RecordingSink againSink;
  SyllableReader reader;
  reader.Read("dHA", &first, &firstSink);
  std::u32string scratch;
  reader.Read(std::string(300, 'K') + "AI+-", &scratch, nullptr);
  reader.Read("dHA", &again, &againSink);
  EXPECT_EQ(first, again);
  EXPECT_EQ(firstSink.text, againSink.text);
}

}  // namespace
