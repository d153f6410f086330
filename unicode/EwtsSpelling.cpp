// EWTS spelling: the code points cut into stacks and other marks, each stack
// written with its vowel, then the joins a reader needs: '+' inside a stack
// that is no stack of Tibetan spelling, '.' between two letters that it
// would join.
#include "unicode/EwtsSpelling.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "unicode/CodePoints.h"
#include "unicode/Letters.h"
#include "unicode/Stacks.h"

namespace {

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
  std::array<EwtsLetter, kLastLetter - kFirstLetter + 1> base;
  std::array<EwtsLetter, kLastSubjoined - kFirstSubjoined + 1> sub;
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
    if (letter != Letter::kWazur) t.base[forms.base - kFirstLetter].letter = letter;
    t.sub[forms.sub - kFirstSubjoined].letter = letter;
  }
  t.base[kFixedRa - kFirstLetter] = {"R", Letter::kRa, true};
  t.sub[kSubjoinedWa - kFirstSubjoined].text = "w";    // the wa-zur
  t.sub[kSubjoinedAchen - kFirstSubjoined].text = "";  // no plain spelling
  t.sub[kFixedSubjoinedWa - kFirstSubjoined] = {"W", Letter::kWa, true};
  t.sub[kFixedSubjoinedYa - kFirstSubjoined] = {"Y", Letter::kYa, true};
  t.sub[kFixedSubjoinedRa - kFirstSubjoined] = {"R", Letter::kRa, true};
  return t;
}

const Tables& TheTables() {
  static const Tables tables = MakeTables();
  return tables;
}

const EwtsLetter* BaseLetter(char32_t c) {
  if (c < kFirstLetter || c > kLastLetter) return nullptr;
  const EwtsLetter& l = TheTables().base[c - kFirstLetter];
  return l.text.empty() && c != kLetterAchen ? nullptr : &l;
}

const EwtsLetter* SubLetter(char32_t c) {
  if (c < kFirstSubjoined || c > kLastSubjoined) return nullptr;
  const EwtsLetter& l = TheTables().sub[c - kFirstSubjoined];
  return l.text.empty() ? nullptr : &l;
}

// The vowel signs, signs and marks a stack takes after its letters.
bool IsSign(char32_t c) {
  return (c >= kLongMark && c <= kVirama) || c == kNgasBzungNyiZla || c == kNgasBzungSgorRtags ||
         c == kTsaPhru || c == kLciRtags || c == kYangRtags;
}

// The EWTS of a vowel sign; empty for any other code point.
std::string_view VowelSpelling(char32_t c) {
  switch (c) {
    case kLongMark:
      return "A";
    case kVowelSignI:
      return "i";
    case kVowelSignU:
      return "u";
    case kVowelSignE:
      return "e";
    case kVowelSignEe:
      return "ai";
    case kVowelSignO:
      return "o";
    case kVowelSignOo:
      return "au";
    case kVowelSignReversedI:
      return "-i";
    default:
      return {};
  }
}

bool IsVowelSign(char32_t c) { return !VowelSpelling(c).empty(); }

// The EWTS of the long mark and the vowel after it, read as one: "I" for
// 0F71 0F72; empty when next does not join it.
std::string_view LongVowelSpelling(char32_t next) {
  switch (next) {
    case kVowelSignI:
      return "I";
    case kVowelSignU:
      return "U";
    case kVowelSignReversedI:
      return "-I";
    default:
      return {};
  }
}

// The consonants EWTS spells with more than one character, longest first:
// a reader takes them wherever their characters stand side by side.
constexpr std::string_view kLongMarkLetters[] = {"tsh", "dzh", "ts", "dz", "kh", "gh",
                                                 "ng",  "ch",  "ny", "th", "dh", "ph",
                                                 "bh",  "zh",  "sh", "Th", "Dh", "Sh"};

// The length of the consonant a reader takes at the start of text (0: none
// spelled with more than one character).
std::size_t LongLetterAt(std::string_view text) {
  for (std::string_view l : kLongMarkLetters) {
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

// One stack of the text: [begin, lettersEnd) its letters, then its signs
// up to end.
struct Stack {
  std::size_t begin = 0;
  std::size_t lettersEnd = 0;
  std::size_t end = 0;
  bool escaped = false;      // written as \u escapes: EWTS has no spelling for it
  bool voweled = false;      // its vowel A is written
  bool bareLone = false;     // one letter, written without vowel or mark
  bool plain = false;        // its letters written without '+'
  bool wroteVowel = false;   // written with a vowel (a or a sign)
  bool vowelBefore = false;  // a stack before it in its syllable was
  std::size_t at = 0;        // where its EWTS starts in the output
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
    std::string_view v = VowelSpelling(c);
    if (v.empty()) break;
    std::size_t n = 1;
    if (c == kLongMark && k + 1 < to && !LongVowelSpelling(text[k + 1]).empty()) {
      v = LongVowelSpelling(text[k + 1]);
      n = 2;
    }
    if (vowel) *out += '+';
    *out += v;
    vowel = true;
    k += n;
  }
  if (!vowel && withA) *out += 'a';
  // A mark after an escape has no letter before it: escaped too. A mark a
  // second time on the stack is escaped as well: readers refuse "kaHH".
  bool escaping = false;
  const std::size_t marksFrom = k;
  for (; k < to; ++k) {
    const TibetanMark* mark = escaping ? nullptr : MarkOf(text[k]);
    if (mark != nullptr && mark->place != MarkPlace::kApart && !mark->ewts.empty() &&
        text.substr(marksFrom, k - marksFrom).find(text[k]) == std::u32string_view::npos) {
      *out += mark->ewts;
    } else {
      AppendEwtsEscape(text[k], out);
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
  if (s.lettersEnd - s.begin == 1 && text[s.begin] == kLetterAchen) return;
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
  return !s.escaped && s.lettersEnd - s.begin == 1 && text[s.begin] == kLetterAchen;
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
// Before a syllable's first vowel a reader takes every letter up to it as
// one stack, or as a prefix and its root: there only such a prefix may stand
// without '.' before the stack that has the vowel.
bool NeedsDot(std::u32string_view text, const Stack& a, const Stack& b, bool aStartsSyllable,
              const std::string& out, std::vector<Letter>* letters) {
  const std::string_view written = std::string_view(out).substr(a.at);
  if (LongLetterAt(written) > b.at - a.at) return true;
  if (b.escaped) return false;
  const Letter top = FirstLetter(text, a);
  if (top == Letter::kNone) return true;
  const bool grammar = GrammarLetters(text, b, letters);
  // Letters joined by '+' stand apart from the letters beside them.
  const bool bJoined = !b.plain && b.lettersEnd - b.begin > 1;
  if (!a.vowelBefore && b.wroteVowel && !bJoined) {
    const bool runStart = aStartsSyllable || (a.at > 0 && out[a.at - 1] == '.');
    if (!(runStart && grammar && b.plain && PrefixFits(top, *letters))) return true;
    // A prefix before its root: only where the two letters read as a stack.
    letters->insert(letters->begin(), top);
    return ReaderStacks(*letters);
  }
  if (!grammar) {
    const EwtsLetter* below = BaseLetter(text[b.begin]);
    return below == nullptr || MayStack(top, below->letter);
  }
  return MayStack(top, letters->front());
}

enum class Prev { kNone, kStack, kShad, kDoubleShad, kLatin, kOther };

// The stacks of text, in order, with the places of the other code points
// between them.
void FindStacks(std::u32string_view text, std::vector<Stack>* stacks) {
  stacks->clear();
  const std::size_t n = text.size();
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
    s.escaped = text[i] == kLetterAchen && s.lettersEnd > i + 1;
    stacks->push_back(s);
    i = j;
  }
}

// Which stacks write the vowel a: those at the places bareVowels gives, or
// when it is null, as JudgeVowels finds it in each run of stacks side by
// side.
void PlaceVowels(std::u32string_view text, const std::span<const std::size_t>* bareVowels,
                 Scratch& scratch) {
  std::vector<Stack>& stacks = scratch.stacks;
  if (bareVowels != nullptr) {
    for (Stack& s : stacks) {
      s.voweled = std::ranges::find(*bareVowels, s.lettersEnd) != bareVowels->end();
    }
    return;
  }
  std::size_t runStart = 0;
  for (std::size_t k = 0; k <= stacks.size(); ++k) {
    if (k == stacks.size() || (k > 0 && stacks[k].begin != stacks[k - 1].end)) {
      JudgeVowels(text, std::span<Stack>(stacks).subspan(runStart, k - runStart), &scratch.letters);
      runStart = k;
    }
  }
}

// Appends stack number next of scratch's stacks, with the '.' a reader
// needs between it and the stack before it when that came right before
// (afterStack).
void SpellStack(std::u32string_view text, std::size_t next, bool afterStack, Scratch& scratch,
                std::string* out) {
  std::vector<Stack>& stacks = scratch.stacks;
  Stack& s = stacks[next];
  s.at = out->size();
  if (s.escaped) {
    for (std::size_t k = s.begin; k < s.end; ++k) AppendEwtsEscape(text[k], out);
  } else {
    const bool multi = s.lettersEnd - s.begin > 1;
    const bool viramaNext = s.lettersEnd < s.end && text[s.lettersEnd] == kVirama;
    const bool withA = s.voweled || IsAchen(text, s) || (multi && !viramaNext);
    s.wroteVowel = withA || HasVowelSign(text, s);
    // Letters with no vowel after them stand apart unless joined.
    SpellLetters(text, s, !s.wroteVowel, &scratch.letters, out);
    SpellSigns(text, s.lettersEnd, s.end, withA, out);
    s.bareLone = !multi && !withA && s.lettersEnd == s.end;
  }
  if (!afterStack) return;
  const Stack& a = stacks[next - 1];
  // A reader reads an escape apart from the letters around it.
  s.vowelBefore = !a.escaped && (a.vowelBefore || a.wroteVowel);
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

// Appends a code point that is in no stack, after prev; returns what it
// was.
Prev SpellOther(char32_t c, Prev prev, std::string* out) {
  if (c >= kDigitZero && c <= kDigitNine) {
    *out += static_cast<char>('0' + (c - kDigitZero));
    return Prev::kOther;
  }
  if (c == kShad || c == kDoubleShad) {
    // A shad right after a shad would read as the double shad with it.
    if (prev == Prev::kShad) {
      AppendEwtsEscape(c, out);
    } else {
      *out += MarkOf(c)->ewts;
    }
    return c == kShad ? Prev::kShad : Prev::kDoubleShad;
  }
  const TibetanMark* mark = MarkOf(c);
  if (mark != nullptr && mark->place == MarkPlace::kAfterLetter && prev == Prev::kStack &&
      EndsInEwtsLetter(*out)) {
    // A mark of the stack before it.
    *out += mark->ewts;
    return Prev::kOther;
  }
  if (c == ' ') {
    *out += '_';
    return Prev::kOther;
  }
  if (c > ' ' && c < 0x7F && c != '[' && c != ']' && c != '\\') {
    // Latin text, in one pair of brackets with the Latin next to it.
    if (prev == Prev::kLatin) {
      out->pop_back();
    } else {
      *out += '[';
    }
    *out += static_cast<char>(c);
    *out += ']';
    return Prev::kLatin;
  }
  if (mark != nullptr && mark->place == MarkPlace::kApart && !mark->ewts.empty()) {
    *out += mark->ewts;
  } else {
    AppendEwtsEscape(c, out);
  }
  return Prev::kOther;
}

}  // namespace

void AppendEwtsEscape(char32_t c, std::string* out) {
  static constexpr char kHex[] = "0123456789abcdef";
  // Past U+FFFF, eight digits after a capital U.
  const bool wide = c > 0xFFFF;
  *out += wide ? "\\U" : "\\u";
  for (int shift = wide ? 28 : 12; shift >= 0; shift -= 4) *out += kHex[(c >> shift) & 0xF];
}

std::string_view EwtsAfterLetter(std::u32string_view text) {
  if (text.size() != 1) return {};
  const TibetanMark* mark = MarkOf(text[0]);
  return mark != nullptr && mark->place == MarkPlace::kAfterLetter ? mark->ewts
                                                                   : std::string_view();
}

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
  FindStacks(text, &scratch.stacks);
  PlaceVowels(text, bareVowels, scratch);
  Prev prev = Prev::kNone;
  std::size_t next = 0;  // the next stack
  for (std::size_t i = 0; i < text.size();) {
    if (next < scratch.stacks.size() && scratch.stacks[next].begin == i) {
      SpellStack(text, next, prev == Prev::kStack, scratch, out);
      prev = Prev::kStack;
      i = scratch.stacks[next++].end;
    } else {
      prev = SpellOther(text[i++], prev, out);
    }
  }
}
