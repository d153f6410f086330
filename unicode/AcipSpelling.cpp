// The spellings of a syllable tried from the plainest on, each read back by
// the ACIP reader; the first that gives the same code points with no report
// is taken.
#include "unicode/AcipSpelling.h"

#include <bit>
#include <cstdint>

#include "unicode/CodePoints.h"
#include "unicode/Letters.h"
#include "unicode/Stacks.h"
#include "unicode/TibetanCodePoints.h"

namespace {

// The choices (an 'A', a '+', a '-') tried in all their combinations at
// most; a syllable with more is tried with the plainest ones only.
constexpr int kMostChoices = 14;
constexpr std::size_t kMostStacks = 16;
// The spellings read back at most for one syllable.
constexpr int kMostTries = 64;

// The ACIP letter of a code point at the head of a stack; empty: none.
std::string_view BaseSpelling(char32_t c) {
  switch (c) {
    case 0x0F40:
      return "K";
    case 0x0F41:
      return "KH";
    case 0x0F42:
      return "G";
    case 0x0F44:
      return "NG";
    case 0x0F45:
      return "C";
    case 0x0F46:
      return "CH";
    case 0x0F47:
      return "J";
    case 0x0F49:
      return "NY";
    case 0x0F4A:
      return "t";
    case 0x0F4B:
      return "th";
    case 0x0F4C:
      return "d";
    case 0x0F4E:
      return "n";
    case 0x0F4F:
      return "T";
    case 0x0F50:
      return "TH";
    case 0x0F51:
      return "D";
    case 0x0F53:
      return "N";
    case 0x0F54:
      return "P";
    case 0x0F55:
      return "PH";
    case 0x0F56:
      return "B";
    case 0x0F58:
      return "M";
    case 0x0F59:
      return "TZ";
    case 0x0F5A:
      return "TS";
    case 0x0F5B:
      return "DZ";
    case 0x0F5D:
      return "W";
    case 0x0F5E:
      return "ZH";
    case 0x0F5F:
      return "Z";
    case 0x0F60:
      return "'";
    case 0x0F61:
      return "Y";
    case 0x0F62:
      return "R";
    case 0x0F63:
      return "L";
    case 0x0F64:
      return "SH";
    case 0x0F65:
      return "sh";
    case 0x0F66:
      return "S";
    case 0x0F67:
      return "H";
    case 0x0F68:
      return "A";
    case 0x0F6A:
      return "R";
    default:
      return {};
  }
}

// The ACIP letter of a code point under another letter; empty: none.
std::string_view SubSpelling(char32_t c) {
  switch (c) {
    case 0x0FAD:
      return "V";
    case 0x0FBA:
      return "W";
    case 0x0FBB:
      return "Y";
    default:
      if (c >= 0x0F90 && c <= 0x0FB8) return BaseSpelling(c - 0x50);
      return {};
  }
}

std::string_view VowelSpelling(char32_t c) {
  switch (c) {
    case 0x0F72:
      return "I";
    case 0x0F74:
      return "U";
    case 0x0F7A:
      return "E";
    case 0x0F7C:
      return "O";
    case 0x0F7B:
      return "EE";
    case 0x0F7D:
      return "OO";
    case 0x0F80:
      return "i";
    default:
      return {};
  }
}

std::string_view MarkSpelling(char32_t c) {
  switch (c) {
    case 0x0F7E:
      return "m";
    case 0x0F7F:
      return ":";
    case 0x0F37:
      return "o";
    default:
      return {};
  }
}

// What a choice of a spelling costs, in halves.
constexpr int kVowelCost = 2;
constexpr int kPrefixVowelCost = 4;
constexpr int kJoinCost = 3;
constexpr int kVowelBeforeAchenCost = -1;

// The letter of the spelling rules a code point of a stack stands for;
// kNone when none.
Letter LetterOf(char32_t c, bool head) {
  if (!head && c == 0x0FAD) return Letter::kWazur;
  for (std::size_t i = 1; i < static_cast<std::size_t>(Letter::kWazur); ++i) {
    const LetterForms& f = kLetterForms[i];
    if (f.extra == 0 && (head ? f.base : f.sub) == c) return static_cast<Letter>(i);
  }
  return Letter::kNone;
}

// True when the letter at [at, next) may stand as a prefix before the stack
// at [next, end).
bool MayBePrefix(std::u32string_view text, std::size_t at, std::size_t next, std::size_t end) {
  if (next != at + 1) return false;
  const Letter prefix = LetterOf(text[at], true);
  std::vector<Letter> stack;
  for (std::size_t i = next; i < end && (IsBaseLetter(text[i]) || IsSubjoinedLetter(text[i]));
       ++i) {
    const Letter l = LetterOf(text[i], i == next);
    if (l == Letter::kNone) return false;
    stack.push_back(l);
  }
  return prefix != Letter::kNone && !stack.empty() && PrefixFits(prefix, stack);
}

struct StackSpelling {
  std::string letters[8];
  int letterCount = 0;
  std::string vowel;  // "'I", "U", ...; empty: no sign (an 'A' may be written)
  std::string marks;
  bool needsVowel = false;  // a long mark or marks: the vowel is written
};

}  // namespace

void AppendCodePointComment(std::u32string_view text, std::string* out) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out->append("[#");
  bool first = true;
  for (char32_t c : text) {
    if (!first) out->push_back(' ');
    first = false;
    out->append("U+");
    int digits = 4;
    while (digits < 6 && (c >> (4 * digits)) != 0) ++digits;
    for (int d = digits - 1; d >= 0; --d) out->push_back(kHex[(c >> (4 * d)) & 0xF]);
  }
  out->push_back(']');
}

LastStack AcipSpeller::LastStackOf(std::string_view spelling) {
  if (spelling.empty()) return LastStack::kOther;
  for (char c : spelling) {
    if (!IsSyllableByte(static_cast<unsigned char>(c))) return LastStack::kOther;
  }
  readBack.clear();
  return reader.Read(spelling, &readBack, nullptr);
}

namespace {

bool HasSpelling(char32_t c) {
  return IsBaseLetter(c)        ? !BaseSpelling(c).empty()
         : IsSubjoinedLetter(c) ? !SubSpelling(c).empty()
                                : c == kLongMark || c == kVirama || !VowelSpelling(c).empty() ||
                                      !MarkSpelling(c).empty();
}

}  // namespace

bool AcipSpeller::SpellWithoutUnspelled(std::u32string_view text, std::u32string* rest,
                                        std::string* out) {
  rest->clear();
  for (char32_t c : text) {
    if (HasSpelling(c) || !IsSignCodePoint(c)) rest->push_back(c);
  }
  return !rest->empty() && IsBaseLetter((*rest)[0]) && TrySpell(*rest, out);
}

bool AcipSpeller::SpellSyllable(std::u32string_view text, std::string* out) {
  if (TrySpell(text, out)) return true;
  // The signs ACIP has no letter for go into a comment after the rest.
  std::u32string rest;
  const std::size_t start = out->size();
  if (SpellWithoutUnspelled(text, &rest, out) && rest.size() != text.size()) {
    std::u32string kept;
    for (char32_t c : text) {
      if (!HasSpelling(c) && IsSignCodePoint(c)) kept.push_back(c);
    }
    AppendCodePointComment(kept, out);
    return false;
  }
  out->resize(start);
  AppendCodePointComment(text, out);
  return false;
}

bool AcipSpeller::TrySpell(std::u32string_view text, std::string* out) {
  StackSpelling stacks[kMostStacks];
  std::size_t count = 0;
  bool virama = false;
  std::size_t stackStarts[kMostStacks] = {};
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = text[i];
    if (!IsBaseLetter(c) || count == kMostStacks) return false;
    stackStarts[count] = i;
    StackSpelling& s = stacks[count++];
    const std::string_view head = BaseSpelling(c);
    if (head.empty()) return false;
    s.letters[s.letterCount++] = head;
    ++i;
    while (i < text.size() && IsSubjoinedLetter(text[i])) {
      const std::string_view sub = SubSpelling(text[i]);
      if (sub.empty() || s.letterCount == 8) return false;
      s.letters[s.letterCount++] = sub;
      ++i;
    }
    bool isLong = false;
    std::string_view vowel;
    while (i < text.size() && IsSignCodePoint(text[i])) {
      const char32_t sign = text[i++];
      if (virama) return false;  // the virama only ends the syllable
      if (sign == kLongMark && !isLong && vowel.empty()) {
        isLong = true;
      } else if (!VowelSpelling(sign).empty() && vowel.empty() && s.marks.empty()) {
        vowel = VowelSpelling(sign);
      } else if (!MarkSpelling(sign).empty()) {
        s.marks += MarkSpelling(sign);
      } else if (sign == kVirama) {
        virama = true;
      } else {
        return false;
      }
    }
    // Built by pushes: GCC 12's Release build takes an assignment of "'"
    // followed by an append for an overlapping copy (-Wrestrict).
    if (isLong) s.vowel.push_back('\'');
    if (!vowel.empty()) {
      s.vowel.append(vowel.data(), vowel.size());
    } else if (isLong) {
      s.vowel.push_back('A');
    }
    // The anusvara and the visarga stand after a vowel; the mark 'o' after a letter too.
    s.needsVowel = s.marks.find_first_of("m:") != std::string::npos;
  }
  if (count == 0) return false;
  // The virama is written after the syllable, which is read without it.
  const std::u32string_view letters = virama ? text.substr(0, text.size() - 1) : text;
  if (virama && (letters.empty() || text.back() != kVirama)) return false;

  // The choices: an 'A' on each stack without a vowel sign, a '+' inside
  // each stack of more letters, a '-' between stacks.
  struct Choice {
    enum Kind { kVowelA, kPlus, kMinus } kind;
    std::size_t stack;
  };
  Choice choices[3 * kMostStacks];
  int choiceCount = 0;
  for (std::size_t k = 0; k < count; ++k) {
    if (stacks[k].vowel.empty() && !stacks[k].needsVowel)
      choices[choiceCount++] = {Choice::kVowelA, k};
  }
  for (std::size_t k = 0; k < count; ++k) {
    if (stacks[k].letterCount > 1) choices[choiceCount++] = {Choice::kPlus, k};
  }
  for (std::size_t k = 1; k < count; ++k) choices[choiceCount++] = {Choice::kMinus, k};
  const int used = choiceCount < kMostChoices ? choiceCount : kMostChoices;

  auto build = [&](std::uint32_t mask) {
    bool withA[kMostStacks] = {};
    bool plus[kMostStacks] = {};
    bool minus[kMostStacks] = {};
    for (int b = 0; b < used; ++b) {
      if ((mask >> b & 1) == 0) continue;
      const Choice& ch = choices[b];
      (ch.kind == Choice::kVowelA ? withA
       : ch.kind == Choice::kPlus ? plus
                                  : minus)[ch.stack] = true;
    }
    candidate.clear();
    for (std::size_t k = 0; k < count; ++k) {
      const StackSpelling& s = stacks[k];
      if (minus[k]) candidate.push_back('-');
      for (int l = 0; l < s.letterCount; ++l) {
        if (l > 0 && plus[k]) candidate.push_back('+');
        candidate += s.letters[l];
      }
      if (!s.vowel.empty()) {
        candidate += s.vowel;
      } else if (withA[k] || s.needsVowel) {
        candidate.push_back('A');
      }
      candidate += s.marks;
    }
  };

  // The plainest first: by the number of choices taken. Among as plain
  // ones, by what they cost, as typists write: an 'A' on every stack that
  // carries the vowel, but none on a prefix (G-YANG, not GAYANG); a '-' or
  // a '+' costs more than an 'A' (PADMA, not P-DMA), a '-' before an a-chen
  // more still.
  // Likewise none on a last letter that may stand as a suffix (DANG, not DNGA).
  const bool lastMayBeSuffix = count > 1 && stacks[count - 1].letterCount == 1 &&
                               IsSuffix(LetterOf(text[stackStarts[count - 1]], true));
  const bool firstMayBePrefix =
      count > 1 && stacks[0].letterCount == 1 &&
      MayBePrefix(text, stackStarts[0], stackStarts[1], count > 2 ? stackStarts[2] : text.size());
  auto costOf = [&](std::uint32_t mask) {
    int cost = 0;
    for (int b = 0; b < used; ++b) {
      if ((mask >> b & 1) == 0) continue;
      switch (choices[b].kind) {
        case Choice::kVowelA: {
          const std::size_t k = choices[b].stack;
          // Before an a-chen the vowel A is what ma.i writes: MA-AI.
          const bool unlikely = (k == 0 && firstMayBePrefix) || (k + 1 == count && lastMayBeSuffix);
          cost += k + 1 < count && text[stackStarts[k + 1]] == kLetterAchen ? kVowelBeforeAchenCost
                  : unlikely                                                ? kPrefixVowelCost
                                                                            : kVowelCost;
          break;
        }
        case Choice::kPlus:
          cost += kJoinCost;
          break;
        case Choice::kMinus:
          cost += text[stackStarts[choices[b].stack]] == kLetterAchen ? kJoinCost + kVowelCost
                                                                      : kJoinCost;
          break;
      }
    }
    return cost;
  };
  bool haveBest = false;
  int bestRank = 0;
  int bestCost = 0;
  int tries = 0;
  int stopAfter = used;
  for (int taken = 0; taken <= stopAfter && taken <= used; ++taken) {
    std::uint32_t mask = taken == 0 ? 0 : (1u << taken) - 1;
    const std::uint32_t limit = 1u << used;
    while (mask < limit && tries++ < kMostTries) {
      build(mask);
      readBack.clear();
      reader.Read(candidate, &readBack, nullptr);
      if (readBack == letters) {
        // Notes are legal readings: only warnings count against a spelling.
        bool quiet = true;
        for (const SyllableIssue& issue : reader.Issues()) {
          quiet = quiet && issue.severity != WarningLevel::kWarning;
        }
        const int cost = costOf(mask);
        // A spelling the reader warns about only when nothing else reads back.
        const int rank = quiet ? 0 : 1;
        const bool better = !haveBest || rank < bestRank || (rank == bestRank && cost < bestCost);
        if (better) {
          best = candidate;
          haveBest = true;
          bestRank = rank;
          bestCost = cost;
          if (quiet && stopAfter == used) stopAfter = taken + 1;
        }
      }
      if (mask == 0) break;
      // The next mask with as many bits (Gosper's).
      const std::uint32_t low = mask & (~mask + 1);
      const std::uint32_t ripple = mask + low;
      mask = (((ripple ^ mask) >> 2) / low) | ripple;
    }
  }
  if (!haveBest) return false;
  out->append(best);
  if (virama) out->push_back('\\');
  return true;
}
