// The ACIP letters of one syllable: consonants read longest first, vowels,
// the marks, '+' and '-', each with its Unicode forms.
#include "unicode/Letters.h"

#include <array>
#include <cstdint>
#include <string>

namespace {

// A letter whose form under another is its subjoined letter, with extra
// after either form.
constexpr LetterForms Forms(char32_t base, char32_t extra = 0) {
  return {base, Subjoined(base), extra};
}

}  // namespace

const LetterForms kLetterForms[static_cast<std::size_t>(Letter::kWazur) + 1] = {
    {0, 0, 0},                          // kNone
    Forms(kLetterKa),                   // KA
    Forms(kLetterKha),                  // KHA
    Forms(kLetterGa),                   // GA
    Forms(kLetterNga),                  // NGA
    Forms(kLetterCa),                   // CA
    Forms(kLetterCha),                  // CHA
    Forms(kLetterJa),                   // JA
    Forms(kLetterNya),                  // NYA
    Forms(kLetterTa),                   // TA
    Forms(kLetterTha),                  // THA
    Forms(kLetterDa),                   // DA
    Forms(kLetterNa),                   // NA
    Forms(kLetterPa),                   // PA
    Forms(kLetterPha),                  // PHA
    Forms(kLetterBa),                   // BA
    Forms(kLetterMa),                   // MA
    Forms(kLetterTsa),                  // TSA (ACIP TZ)
    Forms(kLetterTsha),                 // TSHA (ACIP TS)
    Forms(kLetterDza),                  // DZA
    {kLetterWa, kFixedSubjoinedWa, 0},  // WA
    Forms(kLetterZha),                  // ZHA
    Forms(kLetterZa),                   // ZA
    Forms(kLetterAchung),               // 'A
    Forms(kLetterYa),                   // YA
    Forms(kLetterRa),                   // RA
    Forms(kLetterLa),                   // LA
    Forms(kLetterSha),                  // SHA
    Forms(kLetterSa),                   // SA
    Forms(kLetterHa),                   // HA
    Forms(kLetterAchen),                // A
    Forms(kLetterGa, kSubjoinedHa),     // GHA
    Forms(kLetterDa, kSubjoinedHa),     // DHA
    Forms(kLetterBa, kSubjoinedHa),     // BHA
    Forms(kLetterDza, kSubjoinedHa),    // DZHA
    Forms(kLetterTta),                  // TTA
    Forms(kLetterTtha),                 // TTHA
    Forms(kLetterDda),                  // DDA
    Forms(kLetterDda, kSubjoinedHa),    // DDHA
    Forms(kLetterNna),                  // NNA
    Forms(kLetterSsa),                  // SSA
    Forms(kLetterKa, kSubjoinedSsa),    // KSSA
    {kLetterWa, kSubjoinedWa, 0},       // the wa-zur V
};

namespace {

struct Spelling {
  std::string_view acip;
  Letter letter;
};

// Longest first, so that a two- or three-letter consonant wins over its parts.
constexpr Spelling kSpellings[] = {
    {"DZH", Letter::kDzha}, {"Ksh", Letter::kKssa}, {"KH", Letter::kKha}, {"GH", Letter::kGha},
    {"NG", Letter::kNga},   {"CH", Letter::kCha},   {"NY", Letter::kNya}, {"TH", Letter::kTha},
    {"DH", Letter::kDha},   {"PH", Letter::kPha},   {"BH", Letter::kBha}, {"TS", Letter::kTsha},
    {"TZ", Letter::kTsa},   {"DZ", Letter::kDza},   {"ZH", Letter::kZha}, {"SH", Letter::kSha},
    {"dH", Letter::kDdha},  {"th", Letter::kTtha},  {"sh", Letter::kSsa}, {"K", Letter::kKa},
    {"G", Letter::kGa},     {"C", Letter::kCa},     {"J", Letter::kJa},   {"T", Letter::kTa},
    {"D", Letter::kDa},     {"N", Letter::kNa},     {"P", Letter::kPa},   {"B", Letter::kBa},
    {"M", Letter::kMa},     {"W", Letter::kWa},     {"Z", Letter::kZa},   {"'", Letter::kAchung},
    {"Y", Letter::kYa},     {"R", Letter::kRa},     {"L", Letter::kLa},   {"S", Letter::kSa},
    {"H", Letter::kHa},     {"V", Letter::kWazur},  {"t", Letter::kTta},  {"d", Letter::kDda},
    {"n", Letter::kNna},    {"A", Letter::kA},  // reached only from the spelling tables
};

// Syllable bytes as six-bit codes, so that a table of byte pairs stays small;
// any other byte is kNoCode.
constexpr std::uint8_t kNoCode = 63;

constexpr std::array<std::uint8_t, 256> MakeCodes() {
  std::array<std::uint8_t, 256> codes{};
  for (std::size_t c = 0; c < 256; ++c) codes[c] = kNoCode;
  for (int c = 0; c < 26; ++c) {
    codes['A' + c] = static_cast<std::uint8_t>(c);
    codes['a' + c] = static_cast<std::uint8_t>(26 + c);
  }
  codes['\''] = 52;
  codes['+'] = 53;
  codes['-'] = 54;
  codes[':'] = 55;
  return codes;
}

constexpr std::array<std::uint8_t, 256> kCodes = MakeCodes();

constexpr std::size_t CodeOf(char c) { return kCodes[static_cast<unsigned char>(c)]; }

// The consonant spelled by a byte pair, longest first: letter of length bytes
// (0: none), or longLetter when the next byte is third (DZH, Ksh).
struct LetterMatch {
  Letter letter = Letter::kNone;
  std::uint8_t length = 0;
  char third = 0;
  Letter longLetter = Letter::kNone;
};

// By the codes of a byte and the next: one lookup finds the consonant there.
using MatchTable = std::array<std::array<LetterMatch, 64>, 64>;

constexpr MatchTable MakeMatchTable() {
  MatchTable table{};
  // Shorter spellings first, so that longer ones overwrite them.
  for (std::size_t size = 1; size <= 3; ++size) {
    for (const Spelling& s : kSpellings) {
      if (s.acip.size() != size) continue;
      const std::size_t first = CodeOf(s.acip[0]);
      if (size == 1) {
        for (LetterMatch& m : table[first]) m = LetterMatch{s.letter, 1, 0, Letter::kNone};
      } else if (size == 2) {
        table[first][CodeOf(s.acip[1])] = LetterMatch{s.letter, 2, 0, Letter::kNone};
      } else {
        LetterMatch& m = table[first][CodeOf(s.acip[1])];
        m.third = s.acip[2];
        m.longLetter = s.letter;
      }
    }
  }
  return table;
}

constexpr MatchTable kMatches = MakeMatchTable();

// The consonant spelled at text[i], longest first; returns its length, 0 when
// none is spelled there. REQUIRES: text[i + 1] and, when that is a syllable
// byte, text[i + 2] may be read (a byte past the last is no syllable byte).
std::size_t MatchLetter(const char* text, std::size_t i, Letter* letter) {
  const LetterMatch& m = kMatches[CodeOf(text[i])][CodeOf(text[i + 1])];
  if (m.third != 0 && text[i + 2] == m.third) {
    *letter = m.longLetter;
    return 3;
  }
  *letter = m.letter;
  return m.length;
}

bool IsVowelByte(char c) {
  return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U' || c == 'i';
}

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }

// A byte that ends a consonant as Normalize leaves it: an upper-case letter
// but a vowel, the a-chung, or the last byte of t th d dH n sh.
bool IsConsonantByte(char c) {
  return ((c >= 'A' && c <= 'Z') && !IsVowelByte(c)) || c == '\'' || c == 't' || c == 'd' ||
         c == 'n' || c == 'h' || c == 'H';
}

// What a byte is as a lower-case letter: none, one that stands for itself
// anywhere (t d n i), one that means nothing, f q x (no letters at all), or
// one whose place decides (s h m o, last).
enum class LowerRule : std::uint8_t { kNotLower, kLegal, kIllegal, kNoLetter, kS, kH, kM, kO };

constexpr std::array<LowerRule, 256> MakeLowerRules() {
  std::array<LowerRule, 256> rules{};
  for (char c = 'a'; c <= 'z'; ++c) rules[static_cast<unsigned char>(c)] = LowerRule::kIllegal;
  for (const char c : std::string_view("tdni")) {
    rules[static_cast<unsigned char>(c)] = LowerRule::kLegal;
  }
  for (const char c : std::string_view("fqx")) {
    rules[static_cast<unsigned char>(c)] = LowerRule::kNoLetter;
  }
  rules['s'] = LowerRule::kS;
  rules['h'] = LowerRule::kH;
  rules['m'] = LowerRule::kM;
  rules['o'] = LowerRule::kO;
  return rules;
}

constexpr std::array<LowerRule, 256> kLowerRules = MakeLowerRules();

// Upper-cases the lower-case letters that mean nothing where they stand, so
// that they are read as their upper-case letters, and reports them: once for
// a run of lower-case letters (a word typed in lower case), from its first
// such letter to its last. norm has room for the syllable's bytes and two
// more, which are set to 0.
void Normalize(std::string_view syllable, char* norm, std::vector<SyllableIssue>* issues) {
  const std::size_t n = syllable.size();
  std::size_t first = 0;  // of the run's letters that mean nothing, when count > 0
  std::size_t last = 0;
  std::size_t count = 0;
  auto report = [&] {
    if (count == 0) return;
    issues->push_back({first, last + 1 - first, WarningLevel::kWarning,
                       count == 1 ? "lower-case letter that means nothing"
                                  : "lower-case letters that mean nothing"});
    count = 0;
  };
  for (std::size_t i = 0; i < n; ++i) {
    const char c = syllable[i];
    norm[i] = c;
    if (!IsLower(c)) {
      report();
      continue;
    }
    // Most letters mean nothing or stand for themselves wherever they are:
    // one lookup; the place decides only for s, h, m and o.
    const LowerRule rule = kLowerRules[static_cast<unsigned char>(c)];
    bool legal = rule == LowerRule::kLegal;
    if (rule >= LowerRule::kS) {
      switch (rule) {
        case LowerRule::kS:
          legal = i + 1 < n && syllable[i + 1] == 'h';
          break;
        case LowerRule::kH:
          legal = i > 0 && (syllable[i - 1] == 's' || syllable[i - 1] == 't');
          break;
        case LowerRule::kM:
          // The anusvara: after a vowel, as it should stand; after a
          // consonant too, which is reported (m is no letter MA in any place).
          legal = i > 0 && (IsVowelByte(norm[i - 1]) || IsConsonantByte(norm[i - 1]));
          if (legal && !IsVowelByte(norm[i - 1])) {
            issues->push_back({i, 1, WarningLevel::kWarning, "anusvara after a consonant"});
          }
          break;
        default:
          legal = i + 1 == n && i > 0;
          break;
      }
    }
    if (!legal) {
      norm[i] = static_cast<char>(c - 'a' + 'A');
      // f, q and x are no letters in either case: reported as such when read.
      const bool meansNothing = rule != LowerRule::kNoLetter;
      first = meansNothing && count == 0 ? i : first;
      last = meansNothing ? i : last;
      count += meansNothing;
    }
  }
  report();
  norm[n] = 0;  // no syllable bytes: what looks past the end finds none
  norm[n + 1] = 0;
}

// What a byte of the normalized syllable begins.
enum class SyllableByteClass : std::uint8_t {
  kLetter,
  kVowel,
  kApostrophe,  // the a-chung, or the long mark before a vowel
  kPlus,
  kMinus,
  kVisarga,
  kAnusvara,  // 'm' that Normalize kept
  kMark,      // 'o' that Normalize kept
  kForeign,
};

constexpr std::array<SyllableByteClass, 256> MakeSyllableByteClasses() {
  std::array<SyllableByteClass, 256> classes{};
  for (const char c : std::string_view("AEIOUi")) {
    classes[static_cast<unsigned char>(c)] = SyllableByteClass::kVowel;
  }
  classes['\''] = SyllableByteClass::kApostrophe;
  classes['+'] = SyllableByteClass::kPlus;
  classes['-'] = SyllableByteClass::kMinus;
  classes[':'] = SyllableByteClass::kVisarga;
  classes['m'] = SyllableByteClass::kAnusvara;
  classes['o'] = SyllableByteClass::kMark;
  classes['F'] = SyllableByteClass::kForeign;
  classes['Q'] = SyllableByteClass::kForeign;
  classes['X'] = SyllableByteClass::kForeign;
  return classes;
}

constexpr std::array<SyllableByteClass, 256> kSyllableByteClasses = MakeSyllableByteClasses();

// By SyllableByteClass, the kind of the units of one byte.
constexpr TokenKind kSingleKinds[] = {
    TokenKind::kLetter,   TokenKind::kVowel, TokenKind::kLetter,
    TokenKind::kPlus,     TokenKind::kMinus, TokenKind::kVisarga,
    TokenKind::kAnusvara, TokenKind::kMark,  TokenKind::kForeign,
};
static_assert(kSingleKinds[static_cast<std::size_t>(SyllableByteClass::kPlus)] ==
                  TokenKind::kPlus &&
              kSingleKinds[static_cast<std::size_t>(SyllableByteClass::kForeign)] ==
                  TokenKind::kForeign);

Token MakeToken(TokenKind kind, std::size_t offset, std::size_t length) {
  Token t;
  t.kind = kind;
  t.offset = static_cast<std::uint32_t>(offset);
  t.length = static_cast<std::uint16_t>(length);
  return t;
}

Vowel VowelOf(char first, bool doubled) {
  switch (first) {
    case 'A':
      return Vowel::kA;
    case 'I':
      return Vowel::kI;
    case 'U':
      return Vowel::kU;
    case 'E':
      return doubled ? Vowel::kEE : Vowel::kE;
    case 'O':
      return doubled ? Vowel::kOO : Vowel::kO;
    default:
      return Vowel::kReversedI;
  }
}

}  // namespace

std::size_t ReadLetters(std::string_view syllable, char* normalized, Token* tokens,
                        std::vector<SyllableIssue>* issues, bool* anyOther) {
  const std::size_t n = syllable.size();
  Normalize(syllable, normalized, issues);
  const char* const text = normalized;
  Token* out = tokens;
  bool letterRead = false;  // the unit read last is a letter (not one supplied)
  bool others = false;      // a unit neither letter nor vowel
  std::size_t i = 0;
  if (n > 2 && text[0] == 'A' && text[1] == '\'' && IsVowelByte(text[2])) {
    // A'A, A'I: the letter A with a long vowel.
    *out = MakeToken(TokenKind::kLetter, 0, 1);
    (out++)->letter = Letter::kA;
    letterRead = true;
    i = 1;
  }
  while (i < n) {
    const char c = text[i];
    SyllableByteClass kind = kSyllableByteClasses[static_cast<unsigned char>(c)];
    if (kind == SyllableByteClass::kApostrophe) {
      // ' between a consonant and a vowel is the a-chung of the long vowel.
      kind = letterRead && IsVowelByte(text[i + 1]) ? SyllableByteClass::kVowel
                                                    : SyllableByteClass::kLetter;
    }
    if (kind == SyllableByteClass::kLetter) {
      Letter letter = Letter::kNone;
      const std::size_t length = MatchLetter(text, i, &letter);
      if (length != 0) {
        *out = MakeToken(TokenKind::kLetter, i, length);
        (out++)->letter = letter;
        letterRead = true;
        i += length;
        continue;
      }
      kind = SyllableByteClass::kForeign;  // unreachable for syllable bytes; kept as it is
    }
    letterRead = false;
    if (kind == SyllableByteClass::kVowel) {
      std::size_t v = i;
      if (c == '\'') ++v;
      const char first = text[v];
      const bool doubled = text[v + 1] == first && (first == 'E' || first == 'O');
      Token t = MakeToken(TokenKind::kVowel, i, v - i + (doubled ? 2 : 1));
      t.isLong = c == '\'';
      t.vowel = VowelOf(first, doubled);
      const bool standsAlone = out == tokens || (out[-1].kind != TokenKind::kLetter &&
                                                 out[-1].kind != TokenKind::kForeign);
      if (standsAlone) {
        if (out != tokens && out[-1].kind != TokenKind::kPlus &&
            out[-1].kind != TokenKind::kMinus) {
          issues->push_back({i, t.length, WarningLevel::kWarning, "vowel after a vowel"});
        }
        if (t.vowel == Vowel::kA && !t.isLong && IsVowelByte(text[i + 1])) {
          // An A before a vowel is the letter itself (a vowel follows: no ' can be long).
          t.kind = TokenKind::kLetter;
          t.letter = Letter::kA;
        } else {
          Token a = MakeToken(TokenKind::kLetter, i, 0);
          a.letter = Letter::kA;
          *out++ = a;
        }
      }
      *out++ = t;
      i += t.length;
      continue;
    }
    // A unit of one byte: a join, a mark, a foreign letter (kept as written).
    *out = MakeToken(kSingleKinds[static_cast<std::size_t>(kind)], i, 1);
    (out++)->foreign =
        kind == SyllableByteClass::kForeign ? static_cast<unsigned char>(syllable[i]) : 0;
    others = true;
    ++i;
  }
  *anyOther = others;
  return static_cast<std::size_t>(out - tokens);
}

bool ReadLetterRun(std::string_view text, std::vector<Letter>* letters) {
  letters->clear();
  const std::string bytes(text);  // ends in the byte 0 that MatchLetter may read
  std::size_t i = 0;
  while (i < bytes.size()) {
    Letter letter = Letter::kNone;
    const std::size_t length = MatchLetter(bytes.c_str(), i, &letter);
    if (length == 0) return false;
    letters->push_back(letter);
    i += length;
  }
  return true;
}
