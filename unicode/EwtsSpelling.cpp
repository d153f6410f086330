// EWTS spelling: the code points cut into stacks and other marks, each stack
// written with its vowel, then the joins a reader needs: '+' inside a stack
// that is no stack of Tibetan spelling, '.' between two letters that it
// would join.
#include "unicode/EwtsSpelling.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "unicode/Letters.h"
#include "unicode/Stacks.h"

namespace {

constexpr char32_t kFirstBase = 0x0F40;
constexpr char32_t kLastBase = 0x0F6C;
constexpr char32_t kFirstSub = 0x0F90;
constexpr char32_t kLastSub = 0x0FBC;
constexpr char32_t kAchen = 0x0F68;
constexpr char32_t kLong = 0x0F71;
constexpr char32_t kVirama = 0x0F84;
constexpr char32_t kShad = 0x0F0D;
constexpr char32_t kDoubleShad = 0x0F0E;

// One letter as EWTS writes it and as the spelling rules see it.
struct EwtsLetter {
  std::string_view text;  // empty: EWTS has no letter for it
  Letter letter = Letter::kNone;
  bool fixed = false;  // a fixed form (R, W, Y), in no stack of Tibetan spelling
};

// EWTS letters of U+0F40 to U+0F6C; the subjoined forms U+0F90 to U+0FBC
// are the same letters 0x50 further on. The a-chen is the syllable's vowel.
constexpr std::string_view kBaseTexts[] = {
    "k",  "kh", "g", "",  "ng", "c", "ch", "j",  "",  "ny", "T",  "Th",  "D",  "", "N",
    "t",  "th", "d", "",  "n",  "p", "ph", "b",  "",  "m",  "ts", "tsh", "dz", "", "w",
    "zh", "z",  "'", "y", "r",  "l", "sh", "Sh", "s", "h",  "",   "",    "R",  "", ""};

struct Tables {
  std::array<EwtsLetter, kLastBase - kFirstBase + 1> base;
  std::array<EwtsLetter, kLastSub - kFirstSub + 1> sub;
};

Tables MakeTables() {
  Tables t;
  for (std::size_t i = 0; i < t.base.size(); ++i) {
    t.base[i].text = kBaseTexts[i];
    t.sub[i].text = kBaseTexts[i];
  }
  // The letters of the spelling tables, by their forms; the aspirates and
  // KSSA are two of them.
  for (int l = static_cast<int>(Letter::kKa); l <= static_cast<int>(Letter::kWazur); ++l) {
    const auto letter = static_cast<Letter>(l);
    const LetterForms& forms = FormsOf(letter);
    if (forms.extra != 0) continue;
    if (letter != Letter::kWazur) t.base[forms.base - kFirstBase].letter = letter;
    t.sub[forms.sub - kFirstSub].letter = letter;
  }
  t.base[0x0F6A - kFirstBase] = {"R", Letter::kRa, true};
  t.sub[0x0FAD - kFirstSub].text = "w";  // the wa-zur
  t.sub[0x0FB8 - kFirstSub].text = "";   // a subjoined a-chen: no plain spelling
  t.sub[0x0FBA - kFirstSub] = {"W", Letter::kWa, true};
  t.sub[0x0FBB - kFirstSub] = {"Y", Letter::kYa, true};
  t.sub[0x0FBC - kFirstSub] = {"R", Letter::kRa, true};
  return t;
}

const Tables& TheTables() {
  static const Tables tables = MakeTables();
  return tables;
}

const EwtsLetter* BaseLetter(char32_t c) {
  if (c < kFirstBase || c > kLastBase) return nullptr;
  const EwtsLetter& l = TheTables().base[c - kFirstBase];
  return l.text.empty() && c != kAchen ? nullptr : &l;
}

const EwtsLetter* SubLetter(char32_t c) {
  if (c < kFirstSub || c > kLastSub) return nullptr;
  const EwtsLetter& l = TheTables().sub[c - kFirstSub];
  return l.text.empty() ? nullptr : &l;
}

bool IsSign(char32_t c) {
  return (c >= 0x0F71 && c <= 0x0F84) || c == 0x0F35 || c == 0x0F37 || c == 0x0F39 || c == 0x0F86 ||
         c == 0x0F87;
}

bool IsVowelSign(char32_t c) {
  switch (c) {
    case 0x0F71:
    case 0x0F72:
    case 0x0F74:
    case 0x0F7A:
    case 0x0F7B:
    case 0x0F7C:
    case 0x0F7D:
    case 0x0F80:
      return true;
    default:
      return false;
  }
}

// The consonants EWTS spells with more than one character, longest first:
// a reader takes them wherever their characters stand side by side.
constexpr std::string_view kLongLetters[] = {"tsh", "dzh", "ts", "dz", "kh", "gh",
                                             "ng",  "ch",  "ny", "th", "dh", "ph",
                                             "bh",  "zh",  "sh", "Th", "Dh", "Sh"};

// The length of the consonant a reader takes at the start of text (0: none
// spelled with more than one character).
std::size_t LongLetterAt(std::string_view text) {
  for (std::string_view l : kLongLetters) {
    if (text.starts_with(l)) return l.size();
  }
  return 0;
}

bool IsSubjoinedByReaders(Letter l) {
  return l == Letter::kYa || l == Letter::kRa || l == Letter::kLa || l == Letter::kWa ||
         l == Letter::kWazur;
}

// True when a reader takes letters, side by side without a vowel, as one
// stack: a stack of Tibetan spelling, a consonant over y r l w, and a few
// stacks its list holds beyond the grammars'.
bool ReaderStacks(std::span<const Letter> letters) {
  if (IsNativeStack(letters)) return true;
  if (letters.size() == 2 && IsSubjoinedByReaders(letters[1])) return true;
  static constexpr Letter kSnr[] = {Letter::kSa, Letter::kNa, Letter::kRa};
  return std::ranges::equal(letters, kSnr);
}

// True when readers know letters, a stack of Tibetan spelling, as one: all
// but the wa-zur under PHY and RTZ, which only some grammars list.
bool ReadersKnow(std::span<const Letter> letters) {
  if (letters.size() != 3 || letters[2] != Letter::kWazur) return true;
  return !(letters[0] == Letter::kPha && letters[1] == Letter::kYa) &&
         !(letters[0] == Letter::kRa && letters[1] == Letter::kTsa);
}

// True when a reader could take top and below, side by side, as the start
// of one stack: the cautious judgement, for letters of no native syllable.
bool MayStack(Letter top, Letter below) {
  const Letter pair[] = {top, below};
  return IsNativeStack(pair) || IsSubjoinedByReaders(below) || top == Letter::kRa ||
         top == Letter::kLa || top == Letter::kSa;
}

void AppendEscape(char32_t c, std::string* out) {
  static constexpr char kHex[] = "0123456789abcdef";
  if (c > 0xFFFF) c = 0xFFFD;
  *out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) *out += kHex[(c >> shift) & 0xF];
}

// One stack of the text: [begin, lettersEnd) its letters, then its signs
// up to end.
struct Stack {
  std::size_t begin = 0;
  std::size_t lettersEnd = 0;
  std::size_t end = 0;
  bool escaped = false;   // written as \u escapes: EWTS has no spelling for it
  bool voweled = false;   // its vowel A is written
  bool bareLone = false;  // one letter, written without vowel or mark
  bool plain = false;     // its letters written without '+'
  std::size_t at = 0;     // where its EWTS starts in the output
};

struct Scratch {
  std::vector<Stack> stacks;
  std::vector<Letter> letters;
};

// The vowel signs and marks at [from, to): vowels first, joined by '+'
// (the vowel a when withA and there is none), then the marks. Whatever
// does not fit that order is escaped.
void SpellSigns(std::u32string_view text, std::size_t from, std::size_t to, bool withA,
                std::string* out) {
  std::size_t k = from;
  bool vowel = false;
  while (k < to) {
    const char32_t c = text[k];
    std::string_view v;
    std::size_t n = 1;
    if (c == kLong) {
      const char32_t next = k + 1 < to ? text[k + 1] : 0;
      v = next == 0x0F72 ? "I" : next == 0x0F74 ? "U" : next == 0x0F80 ? "-I" : "A";
      if (v != "A") n = 2;
    } else if (c == 0x0F72) {
      v = "i";
    } else if (c == 0x0F74) {
      v = "u";
    } else if (c == 0x0F7A) {
      v = "e";
    } else if (c == 0x0F7B) {
      v = "ai";
    } else if (c == 0x0F7C) {
      v = "o";
    } else if (c == 0x0F7D) {
      v = "au";
    } else if (c == 0x0F80) {
      v = "-i";
    } else {
      break;
    }
    if (vowel) *out += '+';
    *out += v;
    vowel = true;
    k += n;
  }
  if (!vowel && withA) *out += 'a';
  // A mark after an escape has no letter before it: escaped too.
  bool escaping = false;
  for (; k < to; ++k) {
    if (escaping) {
      AppendEscape(text[k], out);
      continue;
    }
    switch (text[k]) {
      case 0x0F7E:
        *out += 'M';
        break;
      case 0x0F7F:
        *out += 'H';
        break;
      case 0x0F82:
        *out += "~M`";
        break;
      case 0x0F83:
        *out += "~M";
        break;
      case 0x0F37:
        *out += 'X';
        break;
      case kVirama:
        *out += '?';
        break;
      default:
        AppendEscape(text[k], out);
        escaping = true;
    }
  }
}

// The letters of s as the spelling rules see them; false when one has no
// letter of the rules or is a fixed form.
bool GrammarLetters(std::u32string_view text, const Stack& s, std::vector<Letter>* letters) {
  letters->clear();
  for (std::size_t i = s.begin; i < s.lettersEnd; ++i) {
    const EwtsLetter* l = i == s.begin ? BaseLetter(text[i]) : SubLetter(text[i]);
    if (l == nullptr || l->letter == Letter::kNone || l->fixed) return false;
    letters->push_back(l->letter);
  }
  return true;
}

Letter FirstLetter(std::u32string_view text, const Stack& s) {
  const EwtsLetter* l = BaseLetter(text[s.begin]);
  return l == nullptr ? Letter::kNone : l->letter;
}

// The letters of s, plain when they are a stack of Tibetan spelling that a
// reader takes apart again as the same letters and joined is false, else
// joined by '+'.
void SpellLetters(std::u32string_view text, Stack& s, bool joined, std::vector<Letter>* letters,
                  std::string* out) {
  if (s.lettersEnd - s.begin == 1 && text[s.begin] == kAchen) return;
  const std::size_t start = out->size();
  for (std::size_t i = s.begin; i < s.lettersEnd; ++i) {
    *out += (i == s.begin ? BaseLetter(text[i]) : SubLetter(text[i]))->text;
  }
  s.plain = !joined && GrammarLetters(text, s, letters) && IsNativeStack(*letters) &&
            ReadersKnow(*letters);
  if (s.plain) {
    // Each letter where a reader finds it: no "t" "s" read as "ts".
    std::string_view written = std::string_view(*out).substr(start);
    for (std::size_t i = s.begin; i < s.lettersEnd && s.plain; ++i) {
      const std::size_t n = (i == s.begin ? BaseLetter(text[i]) : SubLetter(text[i]))->text.size();
      if (LongLetterAt(written) > n) s.plain = false;
      written.remove_prefix(n);
    }
  }
  if (s.plain) return;
  out->resize(start);
  for (std::size_t i = s.begin; i < s.lettersEnd; ++i) {
    if (i != s.begin) *out += '+';
    *out += (i == s.begin ? BaseLetter(text[i]) : SubLetter(text[i]))->text;
  }
}

bool IsAchen(std::u32string_view text, const Stack& s) {
  return !s.escaped && s.lettersEnd - s.begin == 1 && text[s.begin] == kAchen;
}

bool HasVowelSign(std::u32string_view text, const Stack& s) {
  return s.lettersEnd < s.end && IsVowelSign(text[s.lettersEnd]);
}

// Without the places of the vowels A: in a run of stacks none of which has
// a vowel sign, the root of the syllable they would spell takes it.
void JudgeVowels(std::u32string_view text, std::span<Stack> run, std::vector<Letter>* letters) {
  for (const Stack& s : run) {
    if (s.escaped || HasVowelSign(text, s)) return;
  }
  if (run.empty()) return;
  std::size_t root = 0;
  std::size_t multi = 0;
  for (std::size_t i = 0; i < run.size(); ++i) {
    if (run[i].lettersEnd - run[i].begin > 1) {
      root = i;
      ++multi;
    }
  }
  if (multi != 1 && run.size() >= 2) {
    root = 0;
    const Letter prefix = FirstLetter(text, run[0]);
    bool suffixes = true;
    for (std::size_t i = 2; i < run.size(); ++i) {
      suffixes =
          suffixes && run[i].lettersEnd - run[i].begin == 1 && IsSuffix(FirstLetter(text, run[i]));
    }
    if (suffixes && GrammarLetters(text, run[1], letters) && PrefixFits(prefix, *letters)) {
      root = 1;
    }
  }
  run[root].voweled = true;
}

// True when a reader needs '.' between stack a, a lone letter written bare,
// and b after it (both written at their places in out); aStartsSyllable
// when no stack stands right before a. Readers know prefixes only there.
bool NeedsDot(std::u32string_view text, const Stack& a, const Stack& b, bool aStartsSyllable,
              const std::string& out, std::vector<Letter>* letters) {
  const std::string_view written = std::string_view(out).substr(a.at);
  if (LongLetterAt(written) > b.at - a.at) return true;
  if (b.escaped) return false;
  const Letter top = FirstLetter(text, a);
  if (top == Letter::kNone) return true;
  if (!GrammarLetters(text, b, letters)) {
    const EwtsLetter* below = BaseLetter(text[b.begin]);
    return below == nullptr || MayStack(top, below->letter);
  }
  const bool bWithVowel = b.voweled || HasVowelSign(text, b);
  if (aStartsSyllable && bWithVowel && b.plain && PrefixFits(top, *letters)) {
    // A prefix before its root: only where the two letters read as a stack.
    letters->insert(letters->begin(), top);
    return ReaderStacks(*letters);
  }
  return MayStack(top, letters->front());
}

enum class Prev { kNone, kStack, kShad, kDoubleShad, kLatin, kOther };

}  // namespace

bool ContinuesEwtsSyllable(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '\'' || c == '`' || c == '~' ||
         c == '?' || c == '&';
}

bool EndsInEwtsLetter(std::string_view text) {
  if (text.empty() || !ContinuesEwtsSyllable(text.back())) return false;
  // \uXXXX ends in hex digits, some of them letters.
  if (text.size() >= 6) {
    const std::string_view last = text.substr(text.size() - 6);
    if (last.starts_with("\\u") &&
        last.substr(2).find_first_not_of("0123456789abcdef") == std::string_view::npos) {
      return false;
    }
  }
  return true;
}

void SpellEwts(std::u32string_view text, const std::span<const std::size_t>* bareVowels,
               std::string* out) {
  thread_local Scratch scratch;
  std::vector<Stack>& stacks = scratch.stacks;
  stacks.clear();
  const std::size_t n = text.size();

  // The stacks, with the places of the other code points between them.
  for (std::size_t i = 0; i < n;) {
    if (BaseLetter(text[i]) == nullptr) {
      ++i;
      continue;
    }
    Stack s;
    s.begin = i;
    std::size_t j = i + 1;
    while (j < n && SubLetter(text[j]) != nullptr) ++j;
    s.lettersEnd = j;
    while (j < n && IsSign(text[j])) ++j;
    s.end = j;
    s.escaped = text[i] == kAchen && s.lettersEnd > i + 1;
    stacks.push_back(s);
    i = j;
  }

  // Which stacks write the vowel a.
  if (bareVowels != nullptr) {
    for (Stack& s : stacks) {
      s.voweled = std::ranges::find(*bareVowels, s.lettersEnd) != bareVowels->end();
    }
  } else {
    std::size_t runStart = 0;
    for (std::size_t k = 0; k <= stacks.size(); ++k) {
      if (k == stacks.size() || (k > 0 && stacks[k].begin != stacks[k - 1].end)) {
        JudgeVowels(text, std::span<Stack>(stacks).subspan(runStart, k - runStart),
                    &scratch.letters);
        runStart = k;
      }
    }
  }

  Prev prev = Prev::kNone;
  std::size_t next = 0;  // the next stack
  for (std::size_t i = 0; i < n;) {
    if (next < stacks.size() && stacks[next].begin == i) {
      Stack& s = stacks[next];
      s.at = out->size();
      if (s.escaped) {
        for (std::size_t k = s.begin; k < s.end; ++k) AppendEscape(text[k], out);
      } else {
        const bool multi = s.lettersEnd - s.begin > 1;
        const bool viramaNext = s.lettersEnd < s.end && text[s.lettersEnd] == kVirama;
        const bool withA = s.voweled || IsAchen(text, s) || (multi && !viramaNext);
        // Letters with no vowel after them stand apart unless joined.
        SpellLetters(text, s, !withA && !HasVowelSign(text, s), &scratch.letters, out);
        SpellSigns(text, s.lettersEnd, s.end, withA, out);
        s.bareLone = !multi && !withA && s.lettersEnd == s.end;
      }
      if (prev == Prev::kStack) {
        const Stack& a = stacks[next - 1];
        // An a-chen's vowel would read as a's vowel sign (not after an escape).
        bool dot = IsAchen(text, s) && EndsInEwtsLetter(std::string_view(*out).substr(0, s.at));
        if (!dot && a.bareLone && !a.escaped) {
          const bool aStartsSyllable = next < 2 || stacks[next - 2].end != a.begin;
          dot = NeedsDot(text, a, s, aStartsSyllable, *out, &scratch.letters);
        }
        if (dot) {
          out->insert(s.at, 1, '.');
          ++s.at;
        }
      }
      prev = Prev::kStack;
      i = s.end;
      ++next;
      continue;
    }
    const char32_t c = text[i++];
    Prev now = Prev::kOther;
    if (c >= 0x0F20 && c <= 0x0F29) {
      *out += static_cast<char>('0' + (c - 0x0F20));
    } else if (c == kShad) {
      // Two shads side by side would read as the double shad.
      if (prev == Prev::kShad) {
        AppendEscape(c, out);
      } else {
        *out += '/';
      }
      now = Prev::kShad;
    } else if (c == kDoubleShad) {
      if (prev == Prev::kShad) {
        AppendEscape(c, out);
      } else {
        *out += "//";
      }
      now = Prev::kDoubleShad;
    } else if ((c == 0x0F85 || c == kVirama) && prev == Prev::kStack && EndsInEwtsLetter(*out)) {
      // A mark of the stack before it.
      *out += c == kVirama ? '?' : '&';
    } else if (c == ' ') {
      *out += '_';
    } else if (c > ' ' && c < 0x7F && c != '[' && c != ']') {
      // Latin text, in one pair of brackets with the Latin next to it.
      if (prev == Prev::kLatin) {
        out->pop_back();
      } else {
        *out += '[';
      }
      *out += static_cast<char>(c);
      *out += ']';
      now = Prev::kLatin;
    } else {
      std::string_view mark;
      switch (c) {
        case 0x0F0B:
          mark = " ";
          break;
        case 0x0F0C:
          mark = "*";
          break;
        case 0x0F0F:
          mark = ";";
          break;
        case 0x0F11:
          mark = "|";
          break;
        case 0x0F14:
          mark = ":";
          break;
        case 0x0F08:
          mark = "!";
          break;
        case 0x0F04:
          mark = "@";
          break;
        case 0x0F05:
          mark = "#";
          break;
        case 0x0F06:
          mark = "$";
          break;
        case 0x0F07:
          mark = "%";
          break;
        case 0x0F3C:
          mark = "(";
          break;
        case 0x0F3D:
          mark = ")";
          break;
        default:
          break;
      }
      if (mark.empty()) {
        AppendEscape(c, out);
      } else {
        *out += mark;
      }
    }
    prev = now;
  }
}
