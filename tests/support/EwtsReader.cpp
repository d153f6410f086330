// The reader: punctuation, brackets and escapes between syllables; in a
// syllable, tokens (consonants longest first, vowels, marks, '+' and '.'),
// then stacks.
#include "tests/support/EwtsReader.h"

#include <set>
#include <string>
#include <vector>

#include "unicode/CodePoints.h"

namespace {

struct Consonant {
  std::string_view text;
  char32_t base;
  char32_t sub;
  bool aspirate;  // gh dh bh dzh Dh: the letter with HA under it
};

// Longest first.
constexpr Consonant kConsonants[] = {
    {"tsh", kLetterTsha, Subjoined(kLetterTsha), false},
    {"dzh", kLetterDza, Subjoined(kLetterDza), true},
    {"ts", kLetterTsa, Subjoined(kLetterTsa), false},
    {"dz", kLetterDza, Subjoined(kLetterDza), false},
    {"kh", kLetterKha, Subjoined(kLetterKha), false},
    {"gh", kLetterGa, Subjoined(kLetterGa), true},
    {"ng", kLetterNga, Subjoined(kLetterNga), false},
    {"ch", kLetterCha, Subjoined(kLetterCha), false},
    {"ny", kLetterNya, Subjoined(kLetterNya), false},
    {"th", kLetterTha, Subjoined(kLetterTha), false},
    {"dh", kLetterDa, Subjoined(kLetterDa), true},
    {"ph", kLetterPha, Subjoined(kLetterPha), false},
    {"bh", kLetterBa, Subjoined(kLetterBa), true},
    {"zh", kLetterZha, Subjoined(kLetterZha), false},
    {"sh", kLetterSha, Subjoined(kLetterSha), false},
    {"Th", kLetterTtha, Subjoined(kLetterTtha), false},
    {"Dh", kLetterDda, Subjoined(kLetterDda), true},
    {"Sh", kLetterSsa, Subjoined(kLetterSsa), false},
    {"k", kLetterKa, Subjoined(kLetterKa), false},
    {"g", kLetterGa, Subjoined(kLetterGa), false},
    {"c", kLetterCa, Subjoined(kLetterCa), false},
    {"j", kLetterJa, Subjoined(kLetterJa), false},
    {"t", kLetterTa, Subjoined(kLetterTa), false},
    {"d", kLetterDa, Subjoined(kLetterDa), false},
    {"n", kLetterNa, Subjoined(kLetterNa), false},
    {"p", kLetterPa, Subjoined(kLetterPa), false},
    {"b", kLetterBa, Subjoined(kLetterBa), false},
    {"m", kLetterMa, Subjoined(kLetterMa), false},
    {"w", kLetterWa, Subjoined(kLetterWa), false},
    {"z", kLetterZa, Subjoined(kLetterZa), false},
    {"'", kLetterAchung, Subjoined(kLetterAchung), false},
    {"y", kLetterYa, Subjoined(kLetterYa), false},
    {"r", kLetterRa, Subjoined(kLetterRa), false},
    {"l", kLetterLa, Subjoined(kLetterLa), false},
    {"s", kLetterSa, Subjoined(kLetterSa), false},
    {"h", kLetterHa, Subjoined(kLetterHa), false},
    {"T", kLetterTta, Subjoined(kLetterTta), false},
    {"D", kLetterDda, Subjoined(kLetterDda), false},
    {"N", kLetterNna, Subjoined(kLetterNna), false},
    {"R", kFixedRa, kFixedSubjoinedRa, false},
    {"W", kLetterWa, kFixedSubjoinedWa, false},
    {"Y", kLetterYa, kFixedSubjoinedYa, false},
};
constexpr int kAchen = -1;  // 'a' after '+': the a-chen under a letter
constexpr int kHa = 35;     // the index of "h"
static_assert(kConsonants[kHa].text == "h");

// The standard stacks, letters apart: the superscript, subscript and
// wa-zur tables of Tibetan spelling, and the few more readers take bare.
constexpr std::string_view kStandardStacks[] = {
    "r k",   "r g",   "r ng",  "r j",   "r ny", "r t",  "r d",   "r n",   "r b",   "r m",   "r ts",
    "r dz",  "l k",   "l g",   "l ng",  "l c",  "l j",  "l t",   "l d",   "l p",   "l b",   "l h",
    "s k",   "s g",   "s ng",  "s ny",  "s t",  "s d",  "s n",   "s p",   "s b",   "s m",   "s ts",
    "k y",   "kh y",  "g y",   "p y",   "ph y", "b y",  "m y",   "r k y", "r g y", "r m y", "s k y",
    "s g y", "s p y", "s b y", "s m y", "k r",  "kh r", "g r",   "t r",   "th r",  "d r",   "n r",
    "p r",   "ph r",  "b r",   "m r",   "s r",  "h r",  "s k r", "s g r", "s p r", "s b r", "s m r",
    "k l",   "g l",   "b l",   "z l",   "r l",  "s l",  "k w",   "kh w",  "g w",   "c w",   "ny w",
    "t w",   "d w",   "tsh w", "zh w",  "z w",  "r w",  "l w",   "sh w",  "s w",   "h w",   "g r w",
    "r g w", "dz r",  "sh r",  "s n r", "ts w", "d r w"};

const std::set<std::string>& StandardStacks() {
  static const std::set<std::string> stacks(std::begin(kStandardStacks), std::end(kStandardStacks));
  return stacks;
}

enum class Kind { kConsonant, kVowel, kMark, kPlus, kDot };

struct Token {
  Kind kind;
  int consonant = 0;      // kConsonant: index in kConsonants, or kAchen
  std::u32string points;  // kVowel, kMark
  std::size_t at = 0;
};

struct Letter {
  int consonant;
  bool joined;  // '+' (or an aspirate's HA) joins it to the next letter
};

class SyllableReader {
 public:
  SyllableReader(std::string_view run, std::size_t base, EwtsReading* reading)
      : run(run), base(base), reading(reading) {}

  bool Read() {
    if (!Tokenize()) return false;
    return Parse();
  }

 private:
  bool Fail(std::size_t at, std::string what) {
    reading->error = std::move(what);
    reading->errorAt = base + at;
    return false;
  }

  bool Tokenize() {
    for (std::size_t p = 0; p < run.size();) {
      Token t{Kind::kVowel, 0, {}, p};
      const std::string_view rest = run.substr(p);
      std::size_t n = 0;
      const bool afterJoin = !tokens.empty() && tokens.back().kind == Kind::kPlus &&
                             tokens.size() >= 2 &&
                             tokens[tokens.size() - 2].kind == Kind::kConsonant;
      auto vowel = [&](std::string_view text, std::u32string points) {
        if (n == 0 && rest.starts_with(text)) {
          n = text.size();
          t.points = std::move(points);
        }
      };
      if (rest[0] == '+') {
        t.kind = Kind::kPlus;
        n = 1;
      } else if (rest[0] == '.') {
        t.kind = Kind::kDot;
        n = 1;
      } else if (rest[0] == 'a' && afterJoin && !rest.starts_with("ai") &&
                 !rest.starts_with("au")) {
        t.kind = Kind::kConsonant;
        t.consonant = kAchen;
        n = 1;
      } else {
        vowel("-I", {kLongMark, kVowelSignReversedI});
        vowel("-i", {kVowelSignReversedI});
        vowel("ai", {kVowelSignEe});
        vowel("au", {kVowelSignOo});
        vowel("a", U"");
        vowel("A", {kLongMark});
        vowel("I", {kLongMark, kVowelSignI});
        vowel("U", {kLongMark, kVowelSignU});
        vowel("i", {kVowelSignI});
        vowel("u", {kVowelSignU});
        vowel("e", {kVowelSignE});
        vowel("o", {kVowelSignO});
        if (n == 0) {
          t.kind = Kind::kMark;
          // The signs of a stack, the longest that the text starts with.
          const TibetanMark* sign = nullptr;
          for (const TibetanMark& m : kTibetanMarks) {
            if (m.place != MarkPlace::kApart && !m.ewts.empty() && rest.starts_with(m.ewts) &&
                (sign == nullptr || m.ewts.size() > sign->ewts.size())) {
              sign = &m;
            }
          }
          if (sign != nullptr) vowel(sign->ewts, {sign->code});
        }
        if (n == 0) {
          t.kind = Kind::kConsonant;
          for (std::size_t c = 0; c < std::size(kConsonants); ++c) {
            if (rest.starts_with(kConsonants[c].text)) {
              t.consonant = static_cast<int>(c);
              n = kConsonants[c].text.size();
              break;
            }
          }
        }
      }
      if (n == 0) return Fail(p, "no EWTS letter '" + std::string(1, rest[0]) + "'");
      tokens.push_back(std::move(t));
      p += n;
    }
    return true;
  }

  static std::string LettersKey(const std::vector<Letter>& letters, std::size_t from) {
    std::string key;
    for (std::size_t i = from; i < letters.size(); ++i) {
      if (!key.empty()) key += ' ';
      if (letters[i].consonant == kAchen) return "";
      key += kConsonants[letters[i].consonant].text;
    }
    return key;
  }

  // True when letters [from, end) may be the stack of the vowel after them.
  static bool TakesVowel(const std::vector<Letter>& letters, std::size_t from) {
    bool allJoined = true;
    for (std::size_t i = from; i + 1 < letters.size(); ++i) allJoined &= letters[i].joined;
    if (allJoined) return true;
    const std::string key = LettersKey(letters, from);
    if (StandardStacks().count(key) != 0) return true;
    if (letters.size() - from != 2) return false;
    const std::string_view below = kConsonants[letters.back().consonant].text;
    return below == "y" || below == "r" || below == "l" || below == "w";
  }

  void WriteStack(const std::vector<Letter>& letters, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      const int c = letters[i].consonant;
      if (c == kAchen) {
        reading->text += i == from ? kLetterAchen : kSubjoinedAchen;
      } else {
        reading->text += i == from ? kConsonants[c].base : kConsonants[c].sub;
      }
    }
  }

  // Letters side by side, those joined by '+' in one stack.
  void WriteApart(const std::vector<Letter>& letters, std::size_t from, std::size_t to) {
    std::size_t start = from;
    for (std::size_t i = from; i < to; ++i) {
      if (i + 1 < to && letters[i].joined) continue;
      WriteStack(letters, start, i + 1);
      start = i + 1;
    }
  }

  bool Parse() {
    std::size_t i = 0;
    const std::size_t n = tokens.size();
    // A stack's marks: a mark twice on one stack is refused ("kaHH").
    auto marks = [&]() -> bool {
      const std::size_t first = i;
      for (; i < n && tokens[i].kind == Kind::kMark; ++i) {
        for (std::size_t k = first; k < i; ++k) {
          if (tokens[k].points == tokens[i].points) {
            return Fail(tokens[i].at, "a mark twice on one stack");
          }
        }
        reading->text += tokens[i].points;
      }
      return true;
    };
    // The vowels after a stack: one, or several joined by '+'.
    auto vowels = [&]() -> bool {
      reading->text += tokens[i++].points;
      while (i + 1 < n && tokens[i].kind == Kind::kPlus && tokens[i + 1].kind == Kind::kVowel) {
        reading->text += tokens[i + 1].points;
        i += 2;
      }
      if (i < n && tokens[i].kind == Kind::kPlus) return Fail(tokens[i].at, "'+' after a vowel");
      return marks();
    };
    while (i < n) {
      const Token& t = tokens[i];
      if (t.kind == Kind::kDot) {
        if (i == 0 || i + 1 == n || tokens[i + 1].kind == Kind::kDot) {
          return Fail(t.at, "'.' with nothing to keep apart");
        }
        ++i;
        continue;
      }
      if (t.kind == Kind::kPlus) return Fail(t.at, "'+' with no letter before it");
      if (t.kind == Kind::kMark) return Fail(t.at, "mark with no letter before it");
      if (t.kind == Kind::kVowel) {
        // A vowel that follows no consonant stands on the a-chen.
        reading->text += kLetterAchen;
        if (!vowels()) return false;
        continue;
      }
      std::vector<Letter> letters;
      while (i < n && tokens[i].kind == Kind::kConsonant) {
        const int c = tokens[i].consonant;
        if (c != kAchen && kConsonants[c].aspirate) {
          letters.push_back({c, true});
          letters.push_back({kHa, false});
        } else {
          letters.push_back({c, false});
        }
        ++i;
        if (i < n && tokens[i].kind == Kind::kPlus) {
          if (i + 1 >= n || tokens[i + 1].kind != Kind::kConsonant) {
            return Fail(tokens[i].at, "'+' with no letter after it");
          }
          letters.back().joined = true;
          ++i;
        }
      }
      if (letters.front().consonant == kAchen) return Fail(t.at, "'+a' with no letter above it");
      if (i < n && tokens[i].kind == Kind::kVowel) {
        // The longest run at the end that may take the vowel; never within
        // letters joined by '+'.
        std::size_t from = letters.size() - 1;
        for (std::size_t s = 0; s < letters.size(); ++s) {
          if (s > 0 && letters[s - 1].joined) continue;
          if (TakesVowel(letters, s)) {
            from = s;
            break;
          }
        }
        while (from > 0 && letters[from - 1].joined) --from;
        WriteApart(letters, 0, from);
        WriteStack(letters, from, letters.size());
        if (!vowels()) return false;
        continue;
      }
      WriteApart(letters, 0, letters.size());
      if (!marks()) return false;
    }
    return true;
  }

  std::string_view run;
  std::size_t base;
  EwtsReading* reading;
  std::vector<Token> tokens;
};

bool IsSyllableChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '\'' || c == '+' || c == '.' ||
         c == '-' || c == '~' || c == '`' || c == '?' || c == '&';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

char32_t Punctuation(char c) {
  if (c == '_') return U' ';
  for (const TibetanMark& m : kTibetanMarks) {
    if (m.place == MarkPlace::kApart && m.ewts.size() == 1 && m.ewts[0] == c) return m.code;
  }
  return 0;
}

}  // namespace

EwtsReading ReadEwts(std::string_view ewts) {
  EwtsReading r;
  auto fail = [&](std::size_t at, std::string what) {
    r.error = std::move(what);
    r.errorAt = at;
    return r;
  };
  for (std::size_t i = 0; i < ewts.size();) {
    const char c = ewts[i];
    if (c == '\n' || c == '\r') {
      r.text += static_cast<char32_t>(c);
      ++i;
    } else if (c >= '0' && c <= '9') {
      r.text += static_cast<char32_t>(kDigitZero + (c - '0'));
      ++i;
    } else if (c == '/') {
      const bool twice = i + 1 < ewts.size() && ewts[i + 1] == '/';
      r.text += twice ? kDoubleShad : kShad;
      i += twice ? 2 : 1;
    } else if (const char32_t p = Punctuation(c); p != 0) {
      r.text += p;
      ++i;
    } else if (c == '[') {
      // Latin: the outer pair dropped, the pairs inside kept; a backslash
      // takes the character after it as it is, a bracket too.
      int depth = 1;
      std::size_t j = i + 1;
      std::u32string latin;
      for (; j < ewts.size(); ++j) {
        if (ewts[j] == '\\' && j + 1 < ewts.size()) {
          latin += static_cast<unsigned char>(ewts[++j]);
          continue;
        }
        if (ewts[j] == '[') ++depth;
        if (ewts[j] == ']' && --depth == 0) break;
        latin += static_cast<unsigned char>(ewts[j]);
      }
      if (depth != 0) return fail(i, "unclosed '['");
      r.text += latin;
      i = j + 1;
    } else if (c == ']') {
      return fail(i, "']' with no '[' before it");
    } else if (c == '\\') {
      if (i + 1 < ewts.size() && ewts[i + 1] == 'u') {
        if (i + 6 > ewts.size()) return fail(i, "short \\u escape");
        char32_t code = 0;
        for (std::size_t k = i + 2; k < i + 6; ++k) {
          const int v = HexValue(ewts[k]);
          if (v < 0) return fail(k, "\\u escape not in lower-case hex");
          code = code * 16 + static_cast<char32_t>(v);
        }
        r.text += code;
        i += 6;
      } else if (i + 1 < ewts.size() && ewts[i + 1] > ' ' && ewts[i + 1] < 0x7F) {
        r.text += static_cast<char32_t>(ewts[i + 1]);
        i += 2;
      } else {
        return fail(i, "'\\' with nothing to escape");
      }
    } else if (IsSyllableChar(c)) {
      std::size_t j = i;
      while (j < ewts.size() && IsSyllableChar(ewts[j])) ++j;
      if (!SyllableReader(ewts.substr(i, j - i), i, &r).Read()) return r;
      i = j;
    } else {
      return fail(i, std::string("no EWTS for '") + c + "'");
    }
  }
  return r;
}
