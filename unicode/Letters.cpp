// The ACIP letters of one syllable: consonants read longest first, vowels,
// the marks, '+' and '-', each with its Unicode forms.
#include "unicode/Letters.h"

#include <array>
#include <cstdint>
#include <iterator>
#include <string>

namespace {

// Indexed by Letter.
constexpr std::array<LetterForms, static_cast<std::size_t>(Letter::kWazur) + 1> kForms = {{
    {0, 0, 0},                 // kNone
    {0x0F40, 0x0F90, 0},       // KA
    {0x0F41, 0x0F91, 0},       // KHA
    {0x0F42, 0x0F92, 0},       // GA
    {0x0F44, 0x0F94, 0},       // NGA
    {0x0F45, 0x0F95, 0},       // CA
    {0x0F46, 0x0F96, 0},       // CHA
    {0x0F47, 0x0F97, 0},       // JA
    {0x0F49, 0x0F99, 0},       // NYA
    {0x0F4F, 0x0F9F, 0},       // TA
    {0x0F50, 0x0FA0, 0},       // THA
    {0x0F51, 0x0FA1, 0},       // DA
    {0x0F53, 0x0FA3, 0},       // NA
    {0x0F54, 0x0FA4, 0},       // PA
    {0x0F55, 0x0FA5, 0},       // PHA
    {0x0F56, 0x0FA6, 0},       // BA
    {0x0F58, 0x0FA8, 0},       // MA
    {0x0F59, 0x0FA9, 0},       // TSA (ACIP TZ)
    {0x0F5A, 0x0FAA, 0},       // TSHA (ACIP TS)
    {0x0F5B, 0x0FAB, 0},       // DZA
    {0x0F5D, 0x0FBA, 0},       // WA
    {0x0F5E, 0x0FAE, 0},       // ZHA
    {0x0F5F, 0x0FAF, 0},       // ZA
    {0x0F60, 0x0FB0, 0},       // 'A
    {0x0F61, 0x0FB1, 0},       // YA
    {0x0F62, 0x0FB2, 0},       // RA
    {0x0F63, 0x0FB3, 0},       // LA
    {0x0F64, 0x0FB4, 0},       // SHA
    {0x0F66, 0x0FB6, 0},       // SA
    {0x0F67, 0x0FB7, 0},       // HA
    {0x0F68, 0x0FB8, 0},       // A
    {0x0F42, 0x0F92, 0x0FB7},  // GHA
    {0x0F51, 0x0FA1, 0x0FB7},  // DHA
    {0x0F56, 0x0FA6, 0x0FB7},  // BHA
    {0x0F5B, 0x0FAB, 0x0FB7},  // DZHA
    {0x0F4A, 0x0F9A, 0},       // TTA
    {0x0F4B, 0x0F9B, 0},       // TTHA
    {0x0F4C, 0x0F9C, 0},       // DDA
    {0x0F4C, 0x0F9C, 0x0FB7},  // DDHA
    {0x0F4E, 0x0F9E, 0},       // NNA
    {0x0F65, 0x0FB5, 0},       // SSA
    {0x0F40, 0x0F90, 0x0FB5},  // KSSA
    {0x0F5D, 0x0FAD, 0},       // the wa-zur V
}};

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

// By first byte, the spellings that start with it, in their order above:
// a letter is matched against these few, not against every spelling.
struct FirstByteSpellings {
  std::uint8_t count = 0;
  std::uint8_t index[8] = {};
};

// constexpr: a first byte with too many spellings fails to compile.
constexpr std::array<FirstByteSpellings, 256> MakeSpellingsByFirstByte() {
  std::array<FirstByteSpellings, 256> table;
  for (std::size_t k = 0; k < std::size(kSpellings); ++k) {
    FirstByteSpellings& f = table[static_cast<unsigned char>(kSpellings[k].acip[0])];
    f.index[f.count++] = static_cast<std::uint8_t>(k);
  }
  return table;
}

constexpr std::array<FirstByteSpellings, 256> kSpellingsByFirstByte = MakeSpellingsByFirstByte();

// The consonant spelled at text[i], longest first; returns its length, 0 when
// none is spelled there.
std::size_t MatchLetter(std::string_view text, std::size_t i, Letter* letter) {
  const FirstByteSpellings& f = kSpellingsByFirstByte[static_cast<unsigned char>(text[i])];
  for (std::size_t k = 0; k < f.count; ++k) {
    const Spelling& s = kSpellings[f.index[k]];
    // By hand: spellings are one to three bytes, and a library compare per
    // candidate costs more than the bytes.
    const std::size_t size = s.acip.size();
    bool same = i + size <= text.size();
    for (std::size_t j = 1; same && j < size; ++j) same = text[i + j] == s.acip[j];
    if (same) {
      *letter = s.letter;
      return s.acip.size();
    }
  }
  return 0;
}

bool IsVowelByte(char c) {
  return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U' || c == 'i';
}

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }

// Upper-cases the lower-case letters that mean nothing where they stand, so
// that they are read as their upper-case letters, and reports them: once for
// a run of lower-case letters (a word typed in lower case), from its first
// such letter to its last.
void Normalize(std::string_view syllable, std::string* norm, std::vector<SyllableIssue>* issues) {
  norm->assign(syllable);
  const std::size_t n = norm->size();
  std::size_t first = 0;  // of the run's letters that mean nothing, when count > 0
  std::size_t last = 0;
  std::size_t count = 0;
  auto report = [&] {
    if (count == 0) return;
    issues->push_back({first, last + 1 - first, IssueSeverity::kWarning,
                       count == 1 ? "lower-case letter that means nothing"
                                  : "lower-case letters that mean nothing"});
    count = 0;
  };
  for (std::size_t i = 0; i < n; ++i) {
    const char c = (*norm)[i];
    if (!IsLower(c)) {
      report();
      continue;
    }
    bool legal = false;
    switch (c) {
      case 't':
      case 'd':
      case 'n':
      case 'i':
        legal = true;
        break;
      case 's':
        legal = i + 1 < n && syllable[i + 1] == 'h';
        break;
      case 'h':
        legal = i > 0 && (syllable[i - 1] == 's' || syllable[i - 1] == 't');
        break;
      case 'm':
        legal = i > 0 && IsVowelByte((*norm)[i - 1]);
        break;
      case 'o':
        legal = i + 1 == n && i > 0;
        break;
      default:
        break;
    }
    if (!legal) {
      (*norm)[i] = static_cast<char>(c - 'a' + 'A');
      // f, q and x are no letters in either case: reported as such when read.
      if (c != 'f' && c != 'q' && c != 'x') {
        if (count++ == 0) first = i;
        last = i;
      }
    }
  }
  report();
}

}  // namespace

const LetterForms& FormsOf(Letter letter) { return kForms[static_cast<std::size_t>(letter)]; }

bool IsNativeLetter(Letter letter) { return letter >= Letter::kKa && letter <= Letter::kA; }

char32_t VowelSign(Vowel vowel) {
  switch (vowel) {
    case Vowel::kA:
      return 0;
    case Vowel::kI:
      return 0x0F72;
    case Vowel::kU:
      return 0x0F74;
    case Vowel::kE:
      return 0x0F7A;
    case Vowel::kO:
      return 0x0F7C;
    case Vowel::kEE:
      return 0x0F7B;
    case Vowel::kOO:
      return 0x0F7D;
    case Vowel::kReversedI:
      return 0x0F80;
  }
  return 0;
}

void ReadLetters(std::string_view syllable, std::string* normalized, std::vector<Token>* tokens,
                 std::vector<SyllableIssue>* issues) {
  Normalize(syllable, normalized, issues);
  tokens->clear();
  const std::string_view text = *normalized;
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    Token t;
    t.offset = static_cast<std::uint32_t>(i);
    const char c = text[i];
    std::size_t length = 1;
    if (c == '+') {
      t.kind = TokenKind::kPlus;
    } else if (c == '-') {
      t.kind = TokenKind::kMinus;
    } else if (c == ':') {
      t.kind = TokenKind::kVisarga;
    } else if (c == 'm') {
      t.kind = TokenKind::kAnusvara;
    } else if (c == 'o') {
      t.kind = TokenKind::kMark;
    } else if (c == 'F' || c == 'Q' || c == 'X') {
      t.kind = TokenKind::kForeign;
      t.foreign = static_cast<unsigned char>(syllable[i]);
    } else if (c == 'A' && i == 0 && i + 2 < n && text[1] == '\'' && IsVowelByte(text[2])) {
      // A'A, A'I: the letter A with a long vowel.
      t.kind = TokenKind::kLetter;
      t.letter = Letter::kA;
    } else if (IsVowelByte(c) || (c == '\'' && i + 1 < n && IsVowelByte(text[i + 1]) &&
                                  !tokens->empty() && tokens->back().kind == TokenKind::kLetter)) {
      // ' between a consonant and a vowel is the a-chung of the long vowel.
      t.kind = TokenKind::kVowel;
      std::size_t v = i;
      if (c == '\'') {
        t.isLong = true;
        ++v;
      }
      const char first = text[v];
      const bool doubled = v + 1 < n && text[v + 1] == first && (first == 'E' || first == 'O');
      switch (first) {
        case 'A':
          t.vowel = Vowel::kA;
          break;
        case 'I':
          t.vowel = Vowel::kI;
          break;
        case 'U':
          t.vowel = Vowel::kU;
          break;
        case 'E':
          t.vowel = doubled ? Vowel::kEE : Vowel::kE;
          break;
        case 'O':
          t.vowel = doubled ? Vowel::kOO : Vowel::kO;
          break;
        default:
          t.vowel = Vowel::kReversedI;
          break;
      }
      length = v - i + (doubled ? 2 : 1);
    } else {
      t.kind = TokenKind::kLetter;
      length = MatchLetter(text, i, &t.letter);
      if (length == 0) {  // unreachable for syllable bytes; kept as it is
        t.kind = TokenKind::kForeign;
        t.foreign = static_cast<unsigned char>(syllable[i]);
        length = 1;
      }
    }
    t.length = static_cast<std::uint32_t>(length);
    tokens->push_back(t);
    i += length;
  }
}

bool ReadLetterRun(std::string_view text, std::vector<Letter>* letters) {
  letters->clear();
  std::size_t i = 0;
  while (i < text.size()) {
    Letter letter = Letter::kNone;
    const std::size_t length = MatchLetter(text, i, &letter);
    if (length == 0) return false;
    letters->push_back(letter);
    i += length;
  }
  return true;
}
