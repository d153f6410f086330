// One ACIP syllable read into Unicode stacks: the native reading when the
// rules of Tibetan spelling allow one, else the Sanskrit reading.
#include "unicode/Syllable.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "unicode/Letters.h"
#include "unicode/Stacks.h"

// Buffers reused from one syllable to the next.
struct SyllableScratch {
  std::string normalized;      // the syllable's bytes as ReadLetters reads them
  std::vector<Token> letters;  // as read
  std::vector<Token> tokens;   // with the implied letters A
  std::vector<std::uint8_t> startsStack;
  std::vector<Letter> head;
  std::vector<std::size_t> headAt;
  std::vector<SyllableIssue> issues;
};

namespace {

constexpr char32_t kFixedRa = 0x0F6A;
constexpr char32_t kFixedSubjoinedYa = 0x0FBB;
constexpr char32_t kLongMark = 0x0F71;
constexpr char32_t kAnusvara = 0x0F7E;
constexpr char32_t kVisarga = 0x0F7F;
constexpr char32_t kMark = 0x0F37;
constexpr char32_t kDottedCircle = 0x25CC;
// Longer Sanskrit stacks are rare; a longer one is mostly a missing tsheg.
constexpr std::size_t kMaxSanskritStack = 3;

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

void Issue(Scratch& s, std::size_t offset, std::size_t length, IssueSeverity severity,
           std::string_view what) {
  s.issues.push_back({offset, length, severity, what});
}

// Gives every vowel without a consonant before it the letter A to stand on:
// a vowel-initial syllable (AI, AOm, I) and a vowel after a vowel (PHIIR).
// An A followed by a vowel is that letter itself.
void SupplyLetterA(Scratch& s) {
  s.tokens.clear();
  const std::vector<Token>& in = s.letters;
  for (std::size_t i = 0; i < in.size(); ++i) {
    Token t = in[i];
    const Token* prev = s.tokens.empty() ? nullptr : &s.tokens.back();
    const bool standsAlone =
        IsVowel(t) && (prev == nullptr || (!IsLetter(*prev) && prev->kind != TokenKind::kForeign));
    if (!standsAlone) {
      s.tokens.push_back(t);
      continue;
    }
    if (prev != nullptr && (IsVowel(*prev) || IsSign(*prev))) {
      Issue(s, t.offset, t.length, IssueSeverity::kWarning, "vowel after a vowel");
    }
    if (t.vowel == Vowel::kA && !t.isLong && i + 1 < in.size() && IsVowel(in[i + 1])) {
      t.kind = TokenKind::kLetter;
      t.letter = Letter::kA;
      s.tokens.push_back(t);
      continue;
    }
    Token a;
    a.kind = TokenKind::kLetter;
    a.letter = Letter::kA;
    a.offset = t.offset;
    a.length = 0;
    s.tokens.push_back(a);
    s.tokens.push_back(t);
  }
}

// The native reading: [prefix] stack vowel [suffix [second suffix]], then
// any a-chung endings ('I, 'U, 'O, 'AM, 'ANG ...). Marks each letter that
// begins a stack in s.startsStack; returns false when no native reading fits.
bool ReadNative(Scratch& s) {
  const std::vector<Token>& t = s.tokens;
  const std::size_t n = t.size();
  std::fill(s.startsStack.begin(), s.startsStack.end(), 0);
  s.head.clear();
  s.headAt.clear();

  // The head: letters before the first vowel, with the joins between them.
  std::size_t i = 0;
  bool prefixParted = false;  // '-' after the first letter (G-YA)
  bool prefixJoined = false;  // '+' after the first letter
  bool stackParted = false;   // '-' between later letters
  bool joinPending = false;
  for (; i < n && !IsVowel(t[i]); ++i) {
    if (IsLetter(t[i])) {
      s.head.push_back(t[i].letter);
      s.headAt.push_back(i);
      joinPending = false;
      continue;
    }
    if (!IsJoin(t[i]) || joinPending || s.head.empty()) return false;
    joinPending = true;
    const bool minus = t[i].kind == TokenKind::kMinus;
    if (s.head.size() == 1) {
      (minus ? prefixParted : prefixJoined) = true;
    } else if (minus) {
      stackParted = true;
    }
  }
  if (i == n || joinPending || s.head.empty() || !IsNativeVowel(t[i])) return false;

  const std::span<const Letter> head(s.head);
  const bool asStack = !prefixParted && !stackParted && IsNativeStack(head);
  const bool asPrefixed = head.size() >= 2 && !prefixJoined && !stackParted &&
                          IsNativeStack(head.subspan(1)) && PrefixFits(head[0], head.subspan(1));
  if (!asStack && !asPrefixed) return false;
  s.startsStack[s.headAt[0]] = 1;
  if (!asStack) {
    s.startsStack[s.headAt[1]] = 1;
    if (head.size() == 2 && LooksLikeSanskritStack(head[0], head[1])) {
      const Token& root = t[s.headAt[1]];
      Issue(s, t[0].offset, root.offset + root.length - t[0].offset, IssueSeverity::kNote,
            "prefix read where a Sanskrit stack could stand");
    }
  }

  // After the vowel: suffixes, or an a-chung ending, which begins anew.
  ++i;
  std::size_t suffixes = 0;
  Letter lastSuffix = Letter::kNone;
  for (; i < n; ++i) {
    if (IsSign(t[i])) continue;
    if (!IsLetter(t[i])) return false;
    std::size_t next = i + 1;
    while (next < n && IsSign(t[next])) ++next;
    const bool vowelNext = next < n && IsVowel(t[next]);
    s.startsStack[i] = 1;
    if (vowelNext) {
      if (t[i].letter != Letter::kAchung || suffixes != 0 || !IsNativeVowel(t[next])) return false;
      i = next;
      continue;
    }
    if (!IsSuffix(t[i].letter)) return false;
    if (suffixes == 1 && !IsSecondSuffix(lastSuffix, t[i].letter)) return false;
    if (suffixes == 2) return false;
    lastSuffix = t[i].letter;
    ++suffixes;
  }
  return true;
}

// The Sanskrit reading: each vowel ends one stack of all the letters before
// it; letters after the last vowel make one more stack. '-' parts a stack.
void ReadSanskrit(Scratch& s) {
  const std::vector<Token>& t = s.tokens;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (!IsLetter(t[i])) continue;
    bool joined = i > 0 && IsLetter(t[i - 1]);
    if (i > 1 && t[i - 1].kind == TokenKind::kPlus && IsLetter(t[i - 2])) joined = true;
    s.startsStack[i] = joined ? 0 : 1;
  }
}

// Reports the joins with nothing to join, the marks with no letter to stand
// on and the vowel-only syllable.
void CheckMarks(Scratch& s) {
  const std::vector<Token>& t = s.tokens;
  bool based = false;  // a letter came before
  for (std::size_t i = 0; i < t.size(); ++i) {
    const bool letterAfter = i + 1 < t.size() && IsLetter(t[i + 1]);
    if (IsLetter(t[i]) || t[i].kind == TokenKind::kForeign) based = true;
    if (IsSign(t[i]) && !based) {
      Issue(s, t[i].offset, t[i].length, IssueSeverity::kWarning,
            t[i].kind == TokenKind::kVisarga ? "':' with no letter before it"
                                             : "mark with no letter before it");
    } else if (t[i].kind == TokenKind::kPlus) {
      if (!letterAfter) {
        Issue(s, t[i].offset, 1, IssueSeverity::kWarning, "'+' with no letter after it");
      } else if (i > 0 && IsVowel(t[i - 1])) {
        // SA+MA: no stack to force; the letters stand side by side.
        Issue(s, t[i].offset, 1, IssueSeverity::kWarning,
              "'+' after a vowel, where it stacks nothing");
      } else if (i == 0 || !IsLetter(t[i - 1])) {
        Issue(s, t[i].offset, 1, IssueSeverity::kWarning, "'+' with no letter before it");
      }
    } else if (t[i].kind == TokenKind::kForeign) {
      Issue(s, t[i].offset, 1, IssueSeverity::kWarning, "letter that ACIP does not use");
    } else if (t[i].kind == TokenKind::kMinus) {
      if (i == 0 || IsJoin(t[i - 1])) {
        Issue(s, t[i].offset, 1, IssueSeverity::kWarning, "'-' with nothing before it");
      } else if (!letterAfter) {
        Issue(s, t[i].offset, 1, IssueSeverity::kWarning, "'-' with no letter after it");
      }
    }
  }
  const std::vector<Token>& read = s.letters;
  if (read.size() == 1 && IsVowel(read[0]) && (read[0].vowel != Vowel::kA || read[0].isLong)) {
    Issue(s, 0, read[0].length, IssueSeverity::kWarning, kOnlyAVowel);
  }
}

// Reports what the Sanskrit reading leaves doubtful: a stack no Sanskrit word
// holds (ZH, Z, ' or A under another letter, a doubled letter opening the
// syllable, more than three letters as in BSGRUBSPA), no vowel, a last stack
// that ends no native syllable; and, as a note, a syllable of native letters
// and one vowel that no native reading fits, when nothing was reported of it
// beyond the first issuesBefore reports.
void CheckSanskrit(Scratch& s, std::size_t syllableLength, std::size_t issuesBefore) {
  const std::vector<Token>& t = s.tokens;
  std::size_t vowels = 0;
  bool sanskritSign = false;  // a letter, vowel or sign of Sanskrit only, or '+'
  bool unclean = false;
  std::size_t stackBegin = 0;
  std::size_t stackLetters = 0;
  bool stackHasVowel = false;
  Letter first = Letter::kNone;
  Letter second = Letter::kNone;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const Token& token = t[i];
    if (IsVowel(token)) {
      ++vowels;
      stackHasVowel = true;
      if (!IsNativeVowel(token)) sanskritSign = true;
    } else if (IsSign(token) || token.kind == TokenKind::kPlus) {
      sanskritSign = true;
    }
    if (!IsLetter(token)) continue;
    if (!IsNativeLetter(token.letter) && token.letter != Letter::kWazur) sanskritSign = true;
    if (s.startsStack[i]) {
      stackBegin = i;
      stackLetters = 0;
      stackHasVowel = false;
      first = token.letter;
      if (token.letter == Letter::kWazur) {
        Issue(s, token.offset, token.length, IssueSeverity::kWarning,
              "wa-zur with no letter above it");
      }
    } else {
      const Letter l = token.letter;
      if (l == Letter::kZha || l == Letter::kZa || l == Letter::kAchung || l == Letter::kA) {
        unclean = true;
      }
      if (stackLetters == 1 && l == first && vowels == 0) unclean = true;
      if (stackLetters + 1 > kMaxSanskritStack) unclean = true;
    }
    if (stackLetters == 1) second = token.letter;
    ++stackLetters;
  }
  if (unclean) {
    Issue(s, 0, syllableLength, IssueSeverity::kWarning,
          "fits neither Tibetan spelling nor a Sanskrit stack");
  }
  // A syllable of no letter at all (a lone ':' or '+') has its own report.
  const bool anyLetter = std::any_of(t.begin(), t.end(), [](const Token& token) {
    return IsLetter(token) || token.kind == TokenKind::kForeign;
  });
  if (vowels == 0 && anyLetter) {
    Issue(s, 0, syllableLength, IssueSeverity::kWarning, kNoVowel);
  } else if (!stackHasVowel && stackLetters >= 2 &&
             !(stackLetters == 2 && IsSuffix(first) && IsSecondSuffix(first, second))) {
    const std::size_t offset = t[stackBegin].offset;
    Issue(s, offset, syllableLength - offset, IssueSeverity::kWarning, kLastStackNoVowel);
  }
  if (s.issues.size() == issuesBefore && vowels == 1 && !sanskritSign) {
    Issue(s, 0, syllableLength, IssueSeverity::kNote,
          "no native reading fits: read as Sanskrit stacks");
  }
}

// True when the letter at i heads a stack of RA over W, Y, SH, S or SSA,
// which takes the fixed form of RA.
bool NeedsFixedRa(const Scratch& s, std::size_t i) {
  const std::vector<Token>& t = s.tokens;
  if (t[i].letter != Letter::kRa) return false;
  std::size_t next = i + 1;
  if (next < t.size() && t[next].kind == TokenKind::kPlus) ++next;
  if (next >= t.size() || !IsLetter(t[next]) || s.startsStack[next]) return false;
  const Letter below = t[next].letter;
  return below == Letter::kWa || below == Letter::kYa || below == Letter::kSha ||
         below == Letter::kSa || below == Letter::kSsa;
}

LastStack Write(const Scratch& s, std::u32string* out, std::vector<std::size_t>* bareVowels) {
  const std::vector<Token>& t = s.tokens;
  bool based = false;  // a letter written: a mark after it has a base
  Letter lastHead = Letter::kNone;
  std::size_t lastLetters = 0;
  bool lastAbove = true;  // no sign but I, E or O
  bool fixedRaHead = false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const Token& token = t[i];
    switch (token.kind) {
      case TokenKind::kLetter: {
        based = true;
        const LetterForms& forms = FormsOf(token.letter);
        if (s.startsStack[i]) {
          fixedRaHead = NeedsFixedRa(s, i);
          out->push_back(fixedRaHead ? kFixedRa : forms.base);
          lastHead = token.letter;
          lastLetters = 1;
          lastAbove = true;
        } else {
          const bool underFixedRa = fixedRaHead && lastLetters == 1;
          out->push_back(underFixedRa && token.letter == Letter::kYa ? kFixedSubjoinedYa
                                                                     : forms.sub);
          ++lastLetters;
        }
        if (forms.extra != 0) out->push_back(forms.extra);
        break;
      }
      case TokenKind::kVowel: {
        if (token.isLong) out->push_back(kLongMark);
        const char32_t sign = VowelSign(token.vowel);
        if (sign != 0) out->push_back(sign);
        if (sign == 0 && !token.isLong && bareVowels != nullptr) bareVowels->push_back(out->size());
        const bool above =
            token.vowel == Vowel::kI || token.vowel == Vowel::kE || token.vowel == Vowel::kO;
        if (token.isLong || (sign != 0 && !above)) lastAbove = false;
        break;
      }
      case TokenKind::kAnusvara:
      case TokenKind::kVisarga:
      case TokenKind::kMark:
        // A combining mark with no letter stands on the dotted circle, as
        // fonts draw a mark alone.
        if (!based) out->push_back(kDottedCircle);
        based = true;
        out->push_back(token.kind == TokenKind::kAnusvara  ? kAnusvara
                       : token.kind == TokenKind::kVisarga ? kVisarga
                                                           : kMark);
        lastAbove = false;
        break;
      case TokenKind::kForeign:
        based = true;
        out->push_back(token.foreign);
        lastHead = Letter::kNone;
        break;
      case TokenKind::kPlus:
      case TokenKind::kMinus:
        break;
    }
  }
  if (lastLetters != 1) return LastStack::kOther;
  if (lastHead == Letter::kNga) return LastStack::kNga;
  if ((lastHead == Letter::kGa || lastHead == Letter::kKa) && lastAbove) return LastStack::kGaOrKa;
  return LastStack::kOther;
}

bool HasVowel(std::string_view text) {
  return text.find_first_of("AEIOUi") != std::string_view::npos;
}

// Reads one part of a syllable, the whole of it or a piece between two
// '-', to *out; its reports go to s.issues at base plus their offsets.
LastStack ReadPart(Scratch& s, std::string_view part, std::size_t base, std::u32string* out,
                   std::vector<std::size_t>* bareVowels) {
  const std::size_t first = s.issues.size();
  ReadLetters(part, &s.normalized, &s.letters, &s.issues);
  SupplyLetterA(s);
  s.startsStack.assign(s.tokens.size(), 0);
  CheckMarks(s);
  const std::size_t issuesBefore = s.issues.size();
  if (!ReadNative(s)) {
    s.issues.resize(issuesBefore);  // a note of the native reading given up
    ReadSanskrit(s);
    CheckSanskrit(s, part.size(), first);
  }
  for (std::size_t i = first; i < s.issues.size(); ++i) s.issues[i].offset += base;
  return Write(s, out, bareVowels);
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
  // A '-' with a vowel on both sides parts two syllables written without a
  // tsheg (DGE-SLONG, and the older GA-YA for G-YA): each is read alone.
  std::size_t begin = 0;
  std::size_t cut = 0;
  while ((cut = syllable.find('-', cut)) != std::string_view::npos) {
    std::size_t next = syllable.find('-', cut + 1);
    if (next == std::string_view::npos) next = syllable.size();
    if (HasVowel(syllable.substr(begin, cut - begin)) &&
        HasVowel(syllable.substr(cut + 1, next - cut - 1))) {
      // The A of the older GA-Y is no vowel of the syllable: G is its prefix.
      const std::string_view part = syllable.substr(begin, cut - begin);
      const bool olderPrefix = part == "GA" && syllable[cut + 1] == 'Y';
      ReadPart(s, part, begin, out, olderPrefix ? nullptr : bareVowels);
      begin = cut + 1;
    }
    cut = next;
  }
  const LastStack last = ReadPart(s, syllable.substr(begin), begin, out, bareVowels);
  if (sink != nullptr) {
    // Insertion sort: stable, and no buffer of its own.
    for (std::size_t i = 1; i < s.issues.size(); ++i) {
      for (std::size_t j = i; j > 0 && s.issues[j].offset < s.issues[j - 1].offset; --j) {
        std::swap(s.issues[j], s.issues[j - 1]);
      }
    }
    for (const SyllableIssue& issue : s.issues) {
      sink->Report(issue.offset, issue.length, issue.severity, issue.what);
    }
  }
  return last;
}
