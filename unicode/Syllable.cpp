// One ACIP syllable read into Unicode stacks: the native reading when the
// rules of Tibetan spelling allow one, else the Sanskrit reading.
#include "unicode/Syllable.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "unicode/CodePoints.h"
#include "unicode/Letters.h"
#include "unicode/Stacks.h"

// Buffers reused from one syllable to the next; they grow to the longest
// syllable read and never shrink.
struct SyllableScratch {
  std::vector<char> normalized;  // the bytes of a part as ReadLetters reads them
  std::vector<Token> tokens;     // of the part being read, with the implied letters A
  std::vector<char32_t> codes;   // the part's code points as they are written
  std::vector<SyllableIssue> issues;
  std::vector<SyllableIssue> sorted;       // the issues in order of offset
  std::vector<std::uint32_t> positions;    // per offset, for that order
  const SyllableIssue* reports = nullptr;  // in order: issues or sorted
  std::size_t reportCount = 0;             // of reports
};

namespace {

// Longer Sanskrit stacks are rare; a longer one is mostly a missing tsheg.
constexpr std::size_t kMaxSanskritStack = 3;
// A head of more letters fits no native reading: a prefix and four letters.
constexpr std::size_t kMaxNativeHead = 5;

using Scratch = SyllableScratch;

bool IsLetter(const Token& t) { return t.kind == TokenKind::kLetter; }
bool IsVowel(const Token& t) { return t.kind == TokenKind::kVowel; }
bool IsJoin(const Token& t) { return t.kind == TokenKind::kPlus || t.kind == TokenKind::kMinus; }
bool IsSign(const Token& t) {
  return t.kind == TokenKind::kAnusvara || t.kind == TokenKind::kVisarga ||
         t.kind == TokenKind::kMark;
}

bool IsNativeVowel(const Token& t) {
  return IsVowel(t) && !t.isLong && t.vowel != Vowel::kEE && t.vowel != Vowel::kOO &&
         t.vowel != Vowel::kReversedI;
}

void Issue(Scratch& s, std::size_t offset, std::size_t length, WarningLevel severity,
           std::string_view what) {
  s.issues.push_back({offset, length, severity, what});
}

// The native reading: [prefix] stack vowel [suffix [second suffix]], then
// any a-chung endings ('I, 'U, 'O, 'AM, 'ANG ...). Marks each letter that
// begins a stack; returns false when no native reading fits. A prefix read
// where a Sanskrit stack could stand sets *noteLength, the bytes of the note
// to be given from the syllable's start (0: none). A second suffix S after
// a suffix that takes none (MANS) still reads as suffixes side by side, as
// the writer spelt them: *oddSuffixes is then the offset of the two, and
// *oddSuffixesLength their bytes (else 0).
bool ReadNative(Token* t, std::size_t n, std::size_t* noteLength, std::size_t* oddSuffixes,
                std::size_t* oddSuffixesLength) {
  // The head: letters before the first vowel, with the joins between them.
  Letter head[kMaxNativeHead];
  std::size_t headAt[2] = {0, 0};
  std::size_t headSize = 0;
  std::size_t i = 0;
  bool prefixParted = false;  // '-' after the first letter (G-YA)
  bool prefixJoined = false;  // '+' after the first letter
  bool stackParted = false;   // '-' between later letters
  bool joinPending = false;
  for (; i < n && !IsVowel(t[i]); ++i) {
    if (IsLetter(t[i])) {
      if (headSize == kMaxNativeHead) return false;
      if (headSize < 2) headAt[headSize] = i;
      head[headSize++] = t[i].letter;
      joinPending = false;
      continue;
    }
    if (!IsJoin(t[i]) || joinPending || headSize == 0) return false;
    joinPending = true;
    const bool minus = t[i].kind == TokenKind::kMinus;
    if (headSize == 1) {
      (minus ? prefixParted : prefixJoined) = true;
    } else if (minus) {
      stackParted = true;
    }
  }
  if (i == n || joinPending || headSize == 0 || !IsNativeVowel(t[i])) return false;

  const std::span<const Letter> letters(head, headSize);
  const bool asStack = !prefixParted && !stackParted && IsNativeStack(letters);
  const bool asPrefixed = !asStack && headSize >= 2 && !prefixJoined && !stackParted &&
                          IsNativeStack(letters.subspan(1)) &&
                          PrefixFits(letters[0], letters.subspan(1));
  if (!asStack && !asPrefixed) return false;
  t[headAt[0]].startsStack = true;
  if (!asStack) {
    t[headAt[1]].startsStack = true;
    if (headSize == 2 && LooksLikeSanskritStack(head[0], head[1])) {
      const Token& root = t[headAt[1]];
      *noteLength = root.offset + root.length - t[0].offset;
    }
  }

  // After the vowel: suffixes, or an a-chung ending, which begins anew.
  ++i;
  std::size_t suffixes = 0;
  Letter lastSuffix = Letter::kNone;
  std::size_t lastSuffixAt = 0;
  for (; i < n; ++i) {
    if (IsSign(t[i])) continue;
    if (!IsLetter(t[i])) return false;
    std::size_t next = i + 1;
    while (next < n && IsSign(t[next])) ++next;
    const bool vowelNext = next < n && IsVowel(t[next]);
    t[i].startsStack = true;
    if (vowelNext) {
      if (t[i].letter != Letter::kAchung || suffixes != 0 || !IsNativeVowel(t[next])) return false;
      i = next;
      continue;
    }
    if (!IsSuffix(t[i].letter)) return false;
    if (suffixes == 2) return false;
    if (suffixes == 1 && !IsSecondSuffix(lastSuffix, t[i].letter)) {
      if (t[i].letter != Letter::kSa) return false;
      *oddSuffixes = t[lastSuffixAt].offset;
      *oddSuffixesLength = t[i].offset + t[i].length - *oddSuffixes;
    }
    lastSuffix = t[i].letter;
    lastSuffixAt = i;
    ++suffixes;
  }
  return true;
}

// Reports a join with nothing to join or a mark with no letter to stand on:
// the token at i, a letter or foreign letter before it when based.
void CheckMark(Scratch& s, const Token* t, std::size_t n, std::size_t i, bool based) {
  const TokenKind kind = t[i].kind;
  const bool letterAfter = i + 1 < n && IsLetter(t[i + 1]);
  if (kind == TokenKind::kForeign) {
    Issue(s, t[i].offset, 1, WarningLevel::kWarning, "letter that ACIP does not use");
  } else if (kind == TokenKind::kPlus) {
    if (!letterAfter) {
      Issue(s, t[i].offset, 1, WarningLevel::kWarning, "'+' with no letter after it");
    } else if (i > 0 && IsVowel(t[i - 1])) {
      // SA+MA: no stack to force; the letters stand side by side.
      Issue(s, t[i].offset, 1, WarningLevel::kWarning,
            "'+' after a vowel, where it stacks nothing");
    } else if (i == 0 || !IsLetter(t[i - 1])) {
      Issue(s, t[i].offset, 1, WarningLevel::kWarning, "'+' with no letter before it");
    }
  } else if (kind == TokenKind::kMinus) {
    if (i == 0 || IsJoin(t[i - 1])) {
      Issue(s, t[i].offset, 1, WarningLevel::kWarning, "'-' with nothing before it");
    } else if (!letterAfter) {
      Issue(s, t[i].offset, 1, WarningLevel::kWarning, "'-' with no letter after it");
    }
  } else if (!based) {  // a sign
    Issue(s, t[i].offset, t[i].length, WarningLevel::kWarning,
          kind == TokenKind::kVisarga ? "':' with no letter before it"
                                      : "mark with no letter before it");
  }
}

// Reports a syllable that starts with a vowel other than A, which stands on
// a supplied A: the vowel-only syllable when that is all, else one written
// without its letter A (ON for AON).
void CheckOnlyVowel(Scratch& s, const Token* t, std::size_t n) {
  if (n >= 2 && t[0].length == 0 && (t[1].vowel != Vowel::kA || t[1].isLong)) {
    Issue(s, 0, t[1].length, WarningLevel::kWarning, n == 2 ? kOnlyAVowel : kVowelFirst);
  }
}

// Reports the joins with nothing to join and the marks with no letter to
// stand on (when anyOther: some unit is neither letter nor vowel), then the
// vowel-only syllable.
void CheckMarks(Scratch& s, const Token* t, std::size_t n, bool anyOther) {
  bool based = false;  // a letter came before
  for (std::size_t i = 0; i < n && anyOther; ++i) {
    const TokenKind kind = t[i].kind;
    if (kind == TokenKind::kLetter) {
      based = true;
    } else if (kind != TokenKind::kVowel) {
      if (kind == TokenKind::kForeign) based = true;
      CheckMark(s, t, n, i, based);
    }
  }
  CheckOnlyVowel(s, t, n);
}

// Writes the code points of a part's tokens, one at a time, to a buffer of
// at most two for each token, and at the end to *out.
class StackWriter {
 public:
  // REQUIRES: codes has room for two code points for each token.
  StackWriter(std::u32string* out, char32_t* codes, std::vector<std::size_t>* bareVowels)
      : out(out), bareVowels(bareVowels), begin(codes), o(codes), at(out->size()) {}

  // fixedRa: the letter is RA heading a stack that takes its fixed form.
  void AddLetter(const Token& token, bool fixedRa) {
    based = true;
    const LetterForms& forms = FormsOf(token.letter);
    if (token.startsStack) {
      fixedRaHead = fixedRa;
      *o++ = fixedRa ? kFixedRa : forms.base;
      lastHead = token.letter;
      lastLetters = 1;
      lastAbove = true;
    } else {
      const bool underFixedRa = fixedRaHead && lastLetters == 1;
      *o++ = underFixedRa && token.letter == Letter::kYa ? kFixedSubjoinedYa : forms.sub;
      ++lastLetters;
    }
    if (forms.extra != 0) *o++ = forms.extra;
  }

  void AddVowel(const Token& token) {
    if (token.isLong) *o++ = kLongMark;
    const char32_t sign = VowelSign(token.vowel);
    if (sign != 0) *o++ = sign;
    if (sign == 0 && !token.isLong && bareVowels != nullptr) {
      bareVowels->push_back(at + static_cast<std::size_t>(o - begin));
    }
    const bool above =
        token.vowel == Vowel::kI || token.vowel == Vowel::kE || token.vowel == Vowel::kO;
    if (token.isLong || (sign != 0 && !above)) lastAbove = false;
  }

  void AddSign(const Token& token) {
    // A combining mark with no letter stands on the dotted circle, as fonts
    // draw a mark alone.
    if (!based) *o++ = kDottedCircle;
    based = true;
    *o++ = token.kind == TokenKind::kAnusvara  ? kAnusvara
           : token.kind == TokenKind::kVisarga ? kVisarga
                                               : kNgasBzungSgorRtags;
    lastAbove = false;
  }

  void AddForeign(const Token& token) {
    based = true;
    *o++ = token.foreign;
    lastHead = Letter::kNone;
  }

  // Gives *out its size; returns the last stack.
  LastStack End() {
    out->append(begin, static_cast<std::size_t>(o - begin));
    if (lastLetters != 1) return LastStack::kOther;
    if (lastHead == Letter::kNga) return LastStack::kNga;
    if ((lastHead == Letter::kGa || lastHead == Letter::kKa) && lastAbove) {
      return LastStack::kGaOrKa;
    }
    return LastStack::kOther;
  }

 private:
  std::u32string* out;
  std::vector<std::size_t>* bareVowels;
  char32_t* begin;
  char32_t* o;
  std::size_t at;      // the size of *out before
  bool based = false;  // a letter written: a mark after it has a base
  Letter lastHead = Letter::kNone;
  std::size_t lastLetters = 0;
  bool lastAbove = true;  // no sign but I, E or O
  bool fixedRaHead = false;
};

// True for the letters under RA that give it its fixed form: W, Y, SH, S, SSA.
bool TakesFixedRa(Letter below) {
  return below == Letter::kWa || below == Letter::kYa || below == Letter::kSha ||
         below == Letter::kSa || below == Letter::kSsa;
}

// True when the letter at i heads a stack of RA over W, Y, SH, S or SSA,
// which takes the fixed form of RA.
bool NeedsFixedRa(const Token* t, std::size_t n, std::size_t i) {
  if (t[i].letter != Letter::kRa) return false;
  std::size_t next = i + 1;
  if (next < n && t[next].kind == TokenKind::kPlus) ++next;
  if (next >= n || !IsLetter(t[next]) || t[next].startsStack) return false;
  return TakesFixedRa(t[next].letter);
}

LastStack Write(Scratch& s, const Token* t, std::size_t n, std::u32string* out,
                std::vector<std::size_t>* bareVowels) {
  StackWriter w(out, s.codes.data(), bareVowels);
  for (std::size_t i = 0; i < n; ++i) {
    const Token& token = t[i];
    switch (token.kind) {
      case TokenKind::kLetter:
        w.AddLetter(token, token.startsStack && NeedsFixedRa(t, n, i));
        break;
      case TokenKind::kVowel:
        w.AddVowel(token);
        break;
      case TokenKind::kAnusvara:
      case TokenKind::kVisarga:
      case TokenKind::kMark:
        w.AddSign(token);
        break;
      case TokenKind::kForeign:
        w.AddForeign(token);
        break;
      case TokenKind::kPlus:
      case TokenKind::kMinus:
        break;
    }
  }
  return w.End();
}

// What the Sanskrit reading asks of a letter, by Letter.
struct LetterTraits {
  bool sanskritOnly = false;  // no letter of the Tibetan alphabet, nor the wa-zur
  bool neverBelow = false;    // ZH, Z, ' or A: under another letter in no Sanskrit word
};

constexpr std::array<LetterTraits, static_cast<std::size_t>(Letter::kWazur) + 1> MakeTraits() {
  std::array<LetterTraits, static_cast<std::size_t>(Letter::kWazur) + 1> traits{};
  for (std::size_t l = 0; l < traits.size(); ++l) {
    const Letter letter = static_cast<Letter>(l);
    traits[l].sanskritOnly = !IsNativeLetter(letter) && letter != Letter::kWazur;
    traits[l].neverBelow = letter == Letter::kZha || letter == Letter::kZa ||
                           letter == Letter::kAchung || letter == Letter::kA;
  }
  return traits;
}

constexpr auto kTraits = MakeTraits();

// The Sanskrit reading: each vowel ends one stack of all the letters before
// it; letters after the last vowel make one more stack. '-' parts a stack.
// Writes the stacks to *out and reports what the reading leaves doubtful: a
// stack no Sanskrit word holds (ZH, Z, ' or A under another letter, a doubled
// letter opening the syllable, more than three letters as in BSGRUBSPA), no
// vowel, a last stack that ends no native syllable; and, as a note, a
// syllable of native letters and one vowel that no native reading fits, when
// nothing was reported of it beyond the first issuesBefore reports. Reports
// first what CheckMarks reports, in the same pass.
LastStack ReadSanskrit(Scratch& s, Token* t, std::size_t n, std::size_t syllableLength,
                       std::size_t issuesBefore, std::u32string* out,
                       std::vector<std::size_t>* bareVowels) {
  StackWriter w(out, s.codes.data(), bareVowels);
  CheckOnlyVowel(s, t, n);
  std::size_t vowels = 0;
  bool sanskritSign = false;  // a letter, vowel or sign of Sanskrit only, or '+'
  bool unclean = false;
  // A letter or foreign letter read: a mark has a base. A syllable of none
  // (a lone ':' or '+') has its own report.
  bool anyLetter = false;
  std::size_t stackBegin = 0;
  std::size_t stackLetters = 0;
  bool stackHasVowel = false;
  Letter first = Letter::kNone;
  Letter second = Letter::kNone;
  for (std::size_t i = 0; i < n; ++i) {
    Token& token = t[i];
    if (token.kind == TokenKind::kVowel) {
      ++vowels;
      stackHasVowel = true;
      if (!IsNativeVowel(token)) sanskritSign = true;
      w.AddVowel(token);
      continue;
    }
    if (token.kind != TokenKind::kLetter) {
      switch (token.kind) {
        case TokenKind::kAnusvara:
        case TokenKind::kVisarga:
        case TokenKind::kMark:
          sanskritSign = true;
          CheckMark(s, t, n, i, anyLetter);
          w.AddSign(token);
          break;
        case TokenKind::kPlus:
          sanskritSign = true;
          CheckMark(s, t, n, i, anyLetter);
          break;
        case TokenKind::kForeign:
          anyLetter = true;
          CheckMark(s, t, n, i, anyLetter);
          w.AddForeign(token);
          break;
        default:  // '-'
          CheckMark(s, t, n, i, anyLetter);
          break;
      }
      continue;
    }
    anyLetter = true;
    const LetterTraits traits = kTraits[static_cast<std::size_t>(token.letter)];
    sanskritSign = sanskritSign || traits.sanskritOnly;
    const bool joined = (i > 0 && IsLetter(t[i - 1])) ||
                        (i > 1 && t[i - 1].kind == TokenKind::kPlus && IsLetter(t[i - 2]));
    token.startsStack = !joined;
    bool fixedRa = false;
    if (!joined) {
      stackBegin = i;
      stackLetters = 0;
      stackHasVowel = false;
      first = token.letter;
      if (token.letter == Letter::kWazur) {
        Issue(s, token.offset, token.length, WarningLevel::kWarning,
              "wa-zur with no letter above it");
      }
      // The letter after a RA (past a '+') is joined to it: it stands below.
      if (token.letter == Letter::kRa) {
        std::size_t next = i + 1;
        if (next < n && t[next].kind == TokenKind::kPlus) ++next;
        fixedRa = next < n && IsLetter(t[next]) && TakesFixedRa(t[next].letter);
      }
    } else {
      unclean = unclean || traits.neverBelow ||
                (stackLetters == 1 && token.letter == first && vowels == 0) ||
                stackLetters + 1 > kMaxSanskritStack;
    }
    w.AddLetter(token, fixedRa);
    if (stackLetters == 1) second = token.letter;
    ++stackLetters;
  }
  if (unclean) {
    Issue(s, 0, syllableLength, WarningLevel::kWarning,
          "fits neither Tibetan spelling nor a Sanskrit stack");
  }
  if (vowels == 0 && anyLetter) {
    Issue(s, 0, syllableLength, WarningLevel::kWarning, kNoVowel);
  } else if (!stackHasVowel && stackLetters >= 2 &&
             !(stackLetters == 2 && IsSuffix(first) && IsSecondSuffix(first, second))) {
    const std::size_t offset = t[stackBegin].offset;
    Issue(s, offset, syllableLength - offset, WarningLevel::kWarning, kLastStackNoVowel);
  }
  if (s.issues.size() == issuesBefore && vowels == 1 && !sanskritSign) {
    Issue(s, 0, syllableLength, WarningLevel::kNote,
          "no native reading fits: read as Sanskrit stacks");
  }
  return w.End();
}

bool IsVowelByte(char c) {
  return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U' || c == 'i';
}

// True when the n bytes at p hold a vowel.
bool HasVowel(const char* p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (IsVowelByte(p[i])) return true;
  }
  return false;
}

// Reads one part of a syllable, the whole of it or a piece between two
// '-', to *out; its reports go to s.issues at base plus their offsets.
LastStack ReadPart(Scratch& s, std::string_view part, std::size_t base, std::u32string* out,
                   std::vector<std::size_t>* bareVowels) {
  const std::size_t first = s.issues.size();
  Token* const t = s.tokens.data();
  bool anyOther = false;
  const std::size_t n = ReadLetters(part, s.normalized.data(), t, &s.issues, &anyOther);
  std::size_t noteLength = 0;
  std::size_t oddSuffixes = 0;
  std::size_t oddSuffixesLength = 0;
  LastStack last;
  if (ReadNative(t, n, &noteLength, &oddSuffixes, &oddSuffixesLength)) {
    CheckMarks(s, t, n, anyOther);
    if (noteLength != 0) {
      Issue(s, 0, noteLength, WarningLevel::kNote,
            "prefix read where a Sanskrit stack could stand");
    }
    if (oddSuffixesLength != 0) {
      Issue(s, oddSuffixes, oddSuffixesLength, WarningLevel::kWarning,
            "second suffix S after a suffix other than G, NG, B or M");
    }
    last = Write(s, t, n, out, bareVowels);
  } else {
    last = ReadSanskrit(s, t, n, part.size(), first, out, bareVowels);
  }
  if (base != 0) {
    for (std::size_t i = first; i < s.issues.size(); ++i) s.issues[i].offset += base;
  }
  return last;
}

// Puts the issues of a syllable of length bytes in order of offset, those of
// one offset in the order they came: a few by insertion, more counted by
// offset and placed, so that no syllable costs the square of its issues.
SyllableIssue* SortIssues(Scratch& s, std::size_t length) {
  std::vector<SyllableIssue>& issues = s.issues;
  constexpr std::size_t kFew = 16;
  if (issues.size() <= kFew) {
    for (std::size_t i = 1; i < issues.size(); ++i) {
      if (issues[i - 1].offset <= issues[i].offset) continue;  // in place
      const SyllableIssue issue = issues[i];
      std::size_t j = i;
      for (; j > 0 && issue.offset < issues[j - 1].offset; --j) issues[j] = issues[j - 1];
      issues[j] = issue;
    }
    return issues.data();
  }
  std::vector<std::uint32_t>& positions = s.positions;
  positions.assign(length + 1, 0);
  for (const SyllableIssue& issue : issues) ++positions[issue.offset + 1];
  for (std::size_t i = 1; i <= length; ++i) positions[i] += positions[i - 1];
  s.sorted.resize(issues.size());
  for (const SyllableIssue& issue : issues) s.sorted[positions[issue.offset]++] = issue;
  return s.sorted.data();
}

// How ReadLetters' reports of lower-case letters that mean nothing begin.
constexpr std::string_view kLowerLetterReport = "lower-case letter";

// True when syllable is a word typed in lower case: letters, none of them
// upper case.
bool IsLowerCaseWord(std::string_view syllable) {
  bool lower = false;
  for (const char c : syllable) {
    if (c >= 'A' && c <= 'Z') return false;
    lower = lower || (c >= 'a' && c <= 'z');
  }
  return lower;
}

// A word typed in lower case is one slip, whatever its letters then read
// as: when a letter of it means nothing in lower case, its warnings (that
// letter, a vowel missing where its vowel was lower case) are one, over the
// word; its notes stay. (A word of letters ACIP lacks in either case, 'x',
// keeps its own warnings.)
void OneWarningForTheWord(Scratch& s, std::size_t length) {
  const bool lowerSlip = std::any_of(s.issues.begin(), s.issues.end(), [](const SyllableIssue& i) {
    return i.what.starts_with(kLowerLetterReport);
  });
  if (!lowerSlip) return;
  std::size_t kept = 0;
  for (const SyllableIssue& issue : s.issues) {
    if (issue.severity != WarningLevel::kWarning) s.issues[kept++] = issue;
  }
  s.issues.resize(kept);
  s.issues.push_back({0, length, WarningLevel::kWarning, kLowerCaseWord});
}

// Of the warnings at one offset, the first is the cause ("letter that ACIP
// does not use 'x'"), the rest its consequences ("syllable without a
// vowel"): only it is kept. Compacts reports, the syllable's issues in
// order; returns how many stay.
std::size_t OneWarningPerSpot(Scratch& s, SyllableIssue* reports) {
  if (reports == nullptr) return 0;
  std::size_t kept = 0;
  std::size_t lastWarning = 0;
  bool anyWarning = false;
  for (std::size_t i = 0; i < s.issues.size(); ++i) {
    const SyllableIssue issue = reports[i];
    if (issue.severity == WarningLevel::kWarning) {
      if (anyWarning && issue.offset == lastWarning) continue;
      anyWarning = true;
      lastWarning = issue.offset;
    }
    reports[kept++] = issue;
  }
  return kept;
}

}  // namespace

bool IsSyllableByte(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '\'' || c == '+' || c == '-' ||
         c == ':';
}

SyllableReader::SyllableReader() : scratch(std::make_unique<SyllableScratch>()) {}

SyllableReader::~SyllableReader() = default;

LastStack SyllableReader::Read(std::string_view syllable, std::u32string* out,
                               SyllableIssueSink* sink, std::vector<std::size_t>* bareVowels) {
  Scratch& s = *scratch;
  s.issues.clear();
  const std::size_t n = syllable.size();
  if (s.normalized.size() < n + 2) {  // also before a first syllable, however short
    s.normalized.resize(n + 2);
    s.tokens.resize(2 * n);
    s.codes.resize(4 * n);
  }
  // A '-' with a vowel on both sides parts two syllables written without a
  // tsheg (DGE-SLONG, and the older GA-YA for G-YA): each is read alone.
  // One pass over the pieces between them: whether [begin, cut) and the
  // piece after cut hold a vowel.
  std::size_t begin = 0;
  const char* const bytes = syllable.data();
  const char* minus = static_cast<const char*>(std::memchr(bytes, '-', n));
  if (minus != nullptr) {
    std::size_t cut = static_cast<std::size_t>(minus - bytes);
    bool vowelBefore = HasVowel(bytes, cut);
    while (cut < n) {
      const char* after = static_cast<const char*>(std::memchr(bytes + cut + 1, '-', n - cut - 1));
      const std::size_t next = after == nullptr ? n : static_cast<std::size_t>(after - bytes);
      const bool vowelAfter = HasVowel(bytes + cut + 1, next - cut - 1);
      if (vowelBefore && vowelAfter) {
        // The A of the older GA-Y is no vowel of the syllable: G is its prefix.
        const std::string_view part = syllable.substr(begin, cut - begin);
        const bool olderPrefix = part == "GA" && syllable[cut + 1] == 'Y';
        ReadPart(s, part, begin, out, olderPrefix ? nullptr : bareVowels);
        begin = cut + 1;
        vowelBefore = vowelAfter;
      } else {
        vowelBefore = vowelBefore || vowelAfter;
      }
      cut = next;
    }
  }
  const LastStack last = ReadPart(s, syllable.substr(begin), begin, out, bareVowels);
  if (!s.issues.empty() && IsLowerCaseWord(syllable)) OneWarningForTheWord(s, n);
  SyllableIssue* const reports = s.issues.empty() ? nullptr : SortIssues(s, n);
  s.reports = reports;
  s.reportCount = OneWarningPerSpot(s, reports);
  if (sink != nullptr) {
    for (std::size_t i = 0; i < s.reportCount; ++i) {
      const SyllableIssue& issue = s.reports[i];
      sink->Report(issue.offset, issue.length, issue.severity, issue.what);
    }
  }
  return last;
}

std::span<const SyllableIssue> SyllableReader::Issues() const {
  return {scratch->reports, scratch->reportCount};
}
