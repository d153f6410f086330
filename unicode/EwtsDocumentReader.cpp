// EWTS read syllable by syllable; everything between syllables one byte or
// escape at a time.
#include "unicode/EwtsDocumentReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <span>

#include "unicode/ByteScans.h"
#include "unicode/CodePoints.h"
#include "unicode/Stacks.h"
#include "unicode/TibetanCodePoints.h"

namespace {

// The bytes read ahead: the longest escape and a line end.
constexpr std::size_t kLookAhead = 16;
constexpr char32_t kAchen = 0x0F68;
constexpr char32_t kLongMark = 0x0F71;
constexpr char32_t kReplacement = 0xFFFD;

// The quiet path scans the ends of syllables kEndsScanned bytes at a time
// and looks up keys of at most kMostKey bytes, both read past the end of the
// bytes in hand.
constexpr std::size_t kEndsScanned = 64;
constexpr std::size_t kMostKey = FlatCache::kWordKeyBytes;
static_assert(kEndsScanned <= InputBuffer::kMostAhead + InputBuffer::kSlack);

struct EwtsLetter {
  std::string_view spelling;
  char32_t base;   // at the head of a stack
  char32_t sub;    // under another letter
  char32_t extra;  // follows either form (an aspirate's HA, KSSA's SSA); 0: none
  Letter letter;   // for the spelling rules; kNone: no letter of them
};

// Longest first within each first byte, as they are looked up.
constexpr EwtsLetter kEwtsLetters[] = {
    {"kSh", 0x0F40, 0x0F90, 0x0FB5, Letter::kKssa}, {"kh", 0x0F41, 0x0F91, 0, Letter::kKha},
    {"k", 0x0F40, 0x0F90, 0, Letter::kKa},          {"gh", 0x0F42, 0x0F92, 0x0FB7, Letter::kGha},
    {"g", 0x0F42, 0x0F92, 0, Letter::kGa},          {"ng", 0x0F44, 0x0F94, 0, Letter::kNga},
    {"ny", 0x0F49, 0x0F99, 0, Letter::kNya},        {"n", 0x0F53, 0x0FA3, 0, Letter::kNa},
    {"ch", 0x0F46, 0x0F96, 0, Letter::kCha},        {"c", 0x0F45, 0x0F95, 0, Letter::kCa},
    {"j", 0x0F47, 0x0F97, 0, Letter::kJa},          {"tsh", 0x0F5A, 0x0FAA, 0, Letter::kTsha},
    {"ts", 0x0F59, 0x0FA9, 0, Letter::kTsa},        {"th", 0x0F50, 0x0FA0, 0, Letter::kTha},
    {"t", 0x0F4F, 0x0F9F, 0, Letter::kTa},          {"dzh", 0x0F5B, 0x0FAB, 0x0FB7, Letter::kDzha},
    {"dz", 0x0F5B, 0x0FAB, 0, Letter::kDza},        {"dh", 0x0F51, 0x0FA1, 0x0FB7, Letter::kDha},
    {"d", 0x0F51, 0x0FA1, 0, Letter::kDa},          {"ph", 0x0F55, 0x0FA5, 0, Letter::kPha},
    {"p", 0x0F54, 0x0FA4, 0, Letter::kPa},          {"bh", 0x0F56, 0x0FA6, 0x0FB7, Letter::kBha},
    {"b", 0x0F56, 0x0FA6, 0, Letter::kBa},          {"m", 0x0F58, 0x0FA8, 0, Letter::kMa},
    {"w", 0x0F5D, 0x0FAD, 0, Letter::kWa},          {"zh", 0x0F5E, 0x0FAE, 0, Letter::kZha},
    {"z", 0x0F5F, 0x0FAF, 0, Letter::kZa},          {"'", 0x0F60, 0x0FB0, 0, Letter::kAchung},
    {"y", 0x0F61, 0x0FB1, 0, Letter::kYa},          {"r", 0x0F62, 0x0FB2, 0, Letter::kRa},
    {"l", 0x0F63, 0x0FB3, 0, Letter::kLa},          {"sh", 0x0F64, 0x0FB4, 0, Letter::kSha},
    {"s", 0x0F66, 0x0FB6, 0, Letter::kSa},          {"h", 0x0F67, 0x0FB7, 0, Letter::kHa},
    {"Th", 0x0F4B, 0x0F9B, 0, Letter::kTtha},       {"T", 0x0F4A, 0x0F9A, 0, Letter::kTta},
    {"Dh", 0x0F4C, 0x0F9C, 0x0FB7, Letter::kDdha},  {"D", 0x0F4C, 0x0F9C, 0, Letter::kDda},
    {"N", 0x0F4E, 0x0F9E, 0, Letter::kNna},         {"Sh", 0x0F65, 0x0FB5, 0, Letter::kSsa},
    {"R", 0x0F6A, 0x0FBC, 0, Letter::kNone},        {"Y", 0x0F61, 0x0FBB, 0, Letter::kNone},
    {"W", 0x0F5D, 0x0FBA, 0, Letter::kNone},        {"v", 0x0F56, 0x0FA6, 0x0F39, Letter::kNone},
    {"f", 0x0F55, 0x0FA5, 0x0F39, Letter::kNone},
};

struct EwtsVowel {
  std::string_view spelling;
  bool isLong;
  char32_t sign;  // 0: none (a, A)
};

constexpr EwtsVowel kEwtsVowels[] = {
    {"ai", false, 0x0F7B}, {"au", false, 0x0F7D}, {"a", false, 0},       {"A", true, 0},
    {"i", false, 0x0F72},  {"I", true, 0x0F72},   {"u", false, 0x0F74},  {"U", true, 0x0F74},
    {"e", false, 0x0F7A},  {"o", false, 0x0F7C},  {"-i", false, 0x0F80}, {"-I", true, 0x0F80},
};

struct EwtsSign {
  std::string_view spelling;
  char32_t sign;
};

constexpr EwtsSign kEwtsSigns[] = {
    {"~M`", 0x0F82}, {"~M", 0x0F83}, {"M", 0x0F7E}, {"H", 0x0F7F}, {"?", 0x0F84}, {"X", 0x0F37},
};

// Stacks readers take bare although no grammar lists them.
constexpr std::string_view kBareStacks[] = {"dzr", "shr", "snr", "tsw", "drw"};

bool IsPrintableAscii(unsigned char c) { return c > 0x20 && c < 0x7F; }

bool IsVowelLetter(char c) {
  return std::string_view("aeiouAIU").find(c) != std::string_view::npos;
}

// A byte of the signs after a vowel (M H ~M ~M` ? X), no part of a letter.
bool IsSignByte(char c) { return std::string_view("MH~`?X").find(c) != std::string_view::npos; }

// A byte that only a consonant starts with.
bool StartsConsonant(char c) {
  return std::string_view("bcdfghjklmnprstvwyz'TDNSRYW").find(c) != std::string_view::npos;
}

int HexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The punctuation and digits between syllables.
char32_t MarkOfByte(unsigned char c) {
  switch (c) {
    case ' ':
      return 0x0F0B;
    case '*':
      return 0x0F0C;
    case '/':
      return 0x0F0D;
    case ';':
      return 0x0F0F;
    case '|':
      return 0x0F11;
    case '!':
      return 0x0F08;
    case ':':
      return 0x0F14;
    case '@':
      return 0x0F04;
    case '#':
      return 0x0F05;
    case '$':
      return 0x0F06;
    case '%':
      return 0x0F07;
    case '(':
      return 0x0F3C;
    case ')':
      return 0x0F3D;
    case '<':
      return 0x0F3A;
    case '>':
      return 0x0F3B;
    case '&':
      return 0x0F85;
    case '_':
      return 0x0020;
    default:
      if (c >= '0' && c <= '9') return 0x0F20 + (c - '0');
      return 0;
  }
}

// The letters of one run, before a vowel or between two: past them the run is
// read as it stands and the next letter starts afresh.
constexpr std::size_t kMostStackLetters = 64;

// One letter of a syllable as read.
struct ReadLetter {
  const EwtsLetter* letter;
  std::uint32_t offset;
  bool joined;  // '+' stands between it and the letter before
};

// Reads one syllable's bytes into code points.
class SyllableParser {
 public:
  // afterVowel: bytes go on from a piece of a syllable that ended with a
  // vowel, and read as they would in the whole.
  SyllableParser(std::string_view bytes, std::u32string* out, std::vector<SyllableIssue>* issues,
                 bool afterVowel = false)
      : bytes(bytes), out(out), issues(issues), seenVowel(afterVowel), lastWasVowel(afterVowel) {}

  void Parse() {
    std::size_t i = 0;
    while (i < bytes.size()) i = Step(i);
    if (pendingPlus) Report(plusAt, 1, "'+' with nothing after it");
    EndRun(false);
    EndStack();
  }

 private:
  void Report(std::size_t offset, std::size_t length, std::string_view what) {
    if (issues != nullptr) {
      issues->push_back(SyllableIssue{offset, length, WarningLevel::kWarning, what});
    }
  }

  // Reads the unit at i; returns where the next starts.
  std::size_t Step(std::size_t i) {
    const std::string_view rest = bytes.substr(i);
    if (const EwtsVowel* v = Match(kEwtsVowels, rest)) {
      Vowel(*v, i);
      return i + v->spelling.size();
    }
    if (const EwtsSign* s = Match(kEwtsSigns, rest)) {
      Sign(s->sign, i, s->spelling.size());
      return i + s->spelling.size();
    }
    if (const EwtsLetter* l = Match(kEwtsLetters, rest)) {
      Consonant(l, i);
      return i + l->spelling.size();
    }
    const unsigned char c = static_cast<unsigned char>(rest[0]);
    if (c == '+') {
      if (pendingPlus) Report(i, 1, "'+' with nothing after it");
      pendingPlus = true;
      plusAt = i;
      plusAfterVowel = run.empty() && lastWasVowel;
      return i + 1;
    }
    if (c == '.') {
      EndRun(false);
      EndStack();
      afterDot = true;
      lastWasVowel = false;
      pendingPlus = false;
      return i + 1;
    }
    if (c >= 'A' && c <= 'Z') {
      // A capital that means nothing: its lower-case letter.
      std::string lowered(rest.substr(0, std::min<std::size_t>(rest.size(), 3)));
      lowered[0] = static_cast<char>(c - 'A' + 'a');
      if (const EwtsVowel* v = Match(kEwtsVowels, lowered)) {
        Report(i, 1, "capital read as lower case");
        Vowel(*v, i);
        return i + v->spelling.size();
      }
      if (const EwtsLetter* l = Match(kEwtsLetters, lowered)) {
        Report(i, 1, "capital read as lower case");
        Consonant(l, i);
        return i + l->spelling.size();
      }
    }
    Report(i, 1, "character that is no EWTS");
    return i + 1;
  }

  template <typename T, std::size_t kN>
  static const T* Match(const T (&table)[kN], std::string_view rest) {
    const T* best = nullptr;
    for (const T& t : table) {
      if (rest.starts_with(t.spelling) &&
          (best == nullptr || t.spelling.size() > best->spelling.size())) {
        best = &t;
      }
    }
    return best;
  }

  void Consonant(const EwtsLetter* l, std::size_t at) {
    const bool joined = pendingPlus && !run.empty();
    if (pendingPlus && run.empty()) Report(plusAt, 1, "'+' with no letter before it");
    pendingPlus = false;
    if (run.size() == kMostRun) EndRun(false);
    run.push_back(ReadLetter{l, static_cast<std::uint32_t>(at), joined});
    lastWasVowel = false;
  }

  void Vowel(const EwtsVowel& v, std::size_t at) {
    if (pendingPlus && run.empty() && plusAfterVowel && stackOpen) {
      // kA+e: another sign on the same stack.
      pendingPlus = false;
      AddSigns(v, at);
      lastWasVowel = true;
      return;
    }
    if (pendingPlus) Report(plusAt, 1, "'+' with nothing after it");
    pendingPlus = false;
    if (run.empty()) {
      if (lastWasVowel) Report(at, v.spelling.size(), "vowel where none may stand");
      // A vowel that starts a syllable, or follows a '.', stands on the a-chen.
      EndStack();
      out->push_back(kAchen);
      stackOpen = true;
      signsAt = out->size();
    } else {
      EndRun(true);
    }
    AddSigns(v, at);
    seenVowel = true;
    lastWasVowel = true;
    afterDot = false;
  }

  void AddSigns(const EwtsVowel& v, std::size_t at) {
    if (v.isLong) AddSign(kLongMark, at, v.spelling.size());
    if (v.sign != 0) AddSign(v.sign, at, v.spelling.size());
  }

  void AddSign(char32_t sign, std::size_t at, std::size_t length) {
    for (std::size_t k = signsAt; k < out->size(); ++k) {
      if ((*out)[k] == sign) {
        Report(at, length, "two of one mark on a stack");
        break;
      }
    }
    out->push_back(sign);
  }

  void Sign(char32_t sign, std::size_t at, std::size_t length) {
    if (pendingPlus) Report(plusAt, 1, "'+' with nothing after it");
    pendingPlus = false;
    EndRun(false);
    if (!stackOpen) {
      Report(at, length, "mark with no letter before it");
      out->push_back(sign);
      return;
    }
    AddSign(sign, at, length);
    lastWasVowel = false;
  }

  // Puts the signs of the last stack in the writers' order.
  void EndStack() {
    if (stackOpen && out->size() - signsAt > 1) {
      std::stable_sort(out->begin() + static_cast<std::ptrdiff_t>(signsAt), out->end(),
                       [](char32_t a, char32_t b) { return SignRank(a) < SignRank(b); });
    }
    stackOpen = false;
  }

  // Writes letters [from, to) of the run as one stack.
  void WriteStack(std::size_t from, std::size_t to) {
    EndStack();
    for (std::size_t k = from; k < to; ++k) {
      const EwtsLetter* l = run[k].letter;
      out->push_back(k == from ? l->base : l->sub);
      if (l->extra != 0) out->push_back(l->extra);
    }
    stackOpen = true;
    signsAt = out->size();
  }

  // The letters of the spelling rules for run [from, to); false when one is none.
  bool Letters(std::size_t from, std::size_t to, std::vector<Letter>* letters) const {
    letters->clear();
    for (std::size_t k = from; k < to; ++k) {
      Letter l = run[k].letter->letter;
      if (l == Letter::kNone) return false;
      if (l == Letter::kWa && k != from) l = Letter::kWazur;
      letters->push_back(l);
    }
    return true;
  }

  bool IsBareStack(std::size_t from, std::size_t to) const {
    std::string spelled;
    for (std::size_t k = from; k < to; ++k) spelled += run[k].letter->spelling;
    return std::find(std::begin(kBareStacks), std::end(kBareStacks), spelled) !=
           std::end(kBareStacks);
  }

  bool IsStandard(std::size_t from, std::size_t to) {
    if (to - from == 1) return true;
    if (Letters(from, to, &judged) && IsNativeStack(judged)) return true;
    return IsBareStack(from, to);
  }

  // True when a consonant over y r l w: readers stack it bare.
  bool IsOverSubscript(std::size_t from, std::size_t to) const {
    if (to - from != 2) return false;
    const std::string_view below = run[from + 1].letter->spelling;
    return below == "y" || below == "r" || below == "l" || below == "w";
  }

  bool AnyJoined() const {
    for (const ReadLetter& l : run) {
      if (l.joined) return true;
    }
    return false;
  }

  // Each group of letters joined by '+' is a stack; every other letter
  // stands alone.
  void WriteJoinedGroups() {
    std::size_t start = 0;
    for (std::size_t k = 1; k <= run.size(); ++k) {
      if (k == run.size() || !run[k].joined) {
        WriteStack(start, k);
        start = k;
      }
    }
  }

  // The letters in hand, before a vowel (withVowel) or with none after them.
  void EndRun(bool withVowel) {
    if (run.empty()) return;
    const std::size_t n = run.size();
    if (AnyJoined()) {
      WriteJoinedGroups();
    } else if (!seenVowel && withVowel) {
      // The letters before the first vowel: one stack, or a prefix and one.
      if (IsStandard(0, n)) {
        WriteStack(0, n);
      } else if (Letters(0, 1, &scratch) && Letters(1, n, &rest) && IsStandard(1, n) &&
                 PrefixFits(scratch[0], rest)) {
        WriteStack(0, 1);
        WriteStack(1, n);
      } else {
        Report(run[0].offset,
               run[n - 1].offset + run[n - 1].letter->spelling.size() - run[0].offset,
               "stack outside the standard lists without '+'");
        WriteStack(0, n);
      }
    } else if (withVowel) {
      // After a vowel: the longest run at the end that is a stack takes the
      // vowel; the letters before it stand alone.
      std::size_t from = 0;
      while (from + 1 < n && !IsStandard(from, n) && !IsOverSubscript(from, n)) ++from;
      for (std::size_t k = 0; k < from; ++k) WriteStack(k, k + 1);
      WriteStack(from, n);
    } else if (!seenVowel && n > 1 && IsStandard(0, n)) {
      WriteStack(0, n);
    } else {
      // Suffixes, a prefix before '.', or letters standing alone.
      for (std::size_t k = 0; k < n; ++k) WriteStack(k, k + 1);
    }
    run.clear();
  }

  static constexpr std::size_t kMostRun = kMostStackLetters;

  std::string_view bytes;
  std::u32string* out;
  std::vector<SyllableIssue>* issues;
  std::vector<ReadLetter> run;
  std::vector<Letter> scratch;
  std::vector<Letter> rest;
  std::vector<Letter> judged;
  bool pendingPlus = false;
  bool plusAfterVowel = false;
  std::size_t plusAt = 0;
  bool seenVowel = false;
  bool lastWasVowel = false;
  bool afterDot = false;
  bool stackOpen = false;
  std::size_t signsAt = 0;
};

}  // namespace

std::u32string EwtsDocumentReader::ReadSyllable(std::string_view ewts,
                                                std::vector<SyllableIssue>* issues) {
  std::u32string out;
  SyllableParser(ewts, &out, issues).Parse();
  return out;
}

void EwtsDocumentReader::EndSyllable() {
  if (syllable.empty()) return;
  FlushSyllable();
  if (layout->TracksSpots()) {
    codePointsFrom = SpotOf(syllableAt, syllableAt + static_cast<std::int64_t>(syllable.size()));
  }
  // A syllable read before with no report reads the same again.
  std::string_view known;
  if (!continuing && readings.Find(syllable, &known)) {
    // The table's bytes need not be aligned for char32_t.
    codePoints.resize(known.size() / sizeof(char32_t));
    std::memcpy(codePoints.data(), known.data(), known.size());
    syllable.clear();
    return;
  }
  issues.clear();
  SyllableParser(syllable, &codePoints, &issues, continuing).Parse();
  if (issues.empty() && !continuing) {
    readings.Add(syllable, std::string_view(reinterpret_cast<const char*>(codePoints.data()),
                                            codePoints.size() * sizeof(char32_t)));
  }
  // In input order: a stack's report is known only when its vowel comes.
  std::stable_sort(
      issues.begin(), issues.end(),
      [](const SyllableIssue& a, const SyllableIssue& b) { return a.offset < b.offset; });
  for (const SyllableIssue& issue : issues) {
    Warn(syllableAt + static_cast<std::int64_t>(issue.offset), issue.what,
         std::string_view(syllable).substr(issue.offset, issue.length),
         static_cast<std::int64_t>(issue.length), issue.severity);
  }
  syllable.clear();
  continuing = false;
}

bool EwtsDocumentReader::QuietSyllables() {
  const unsigned char* p = input->next;
  const unsigned char* const start = p;
  const unsigned char* const end = input->end;
  // The places from p on where a syllable ends, bit 0 for p, as far as they
  // were scanned: scanned again when none is left.
  std::uint64_t ends = 0;
  for (;;) {
    if (ends == 0) ends = FindEwtsSyllableEnds(p);
    // The byte after the syllable, and after a shad the one after that,
    // must lie in the block: else the syllable may go on past it, or the
    // shad be a double one.
    const auto length = static_cast<std::size_t>(std::countr_zero(ends));
    const auto avail = static_cast<std::size_t>(end - p);
    if (length == 0 || length > kMostKey || length >= avail) break;
    const unsigned char stop = p[length];
    const bool shad = stop == '/';
    if (!(stop == ' ' || (shad && length + 1 < avail && p[length + 1] != '/'))) break;
    std::string_view withTsheg;
    if (!quiet.Find(FlatCache::MakeWordKey(p, length), &withTsheg) &&
        !LearnQuiet(std::string_view(reinterpret_cast<const char*>(p), length), &withTsheg)) {
      break;
    }
    // The writer's repairs name the space or shad, as when the syllable is
    // read on its own.
    p += length + 1;
    // Past the bits scanned, none is left.
    ends = length + 1 < kEndsScanned ? ends >> (length + 1) : 0;
    input->next = p;
    if (shad || !layout->QuietSyllableWithTsheg(withTsheg)) {
      layout->SyllableForm(withTsheg.substr(0, withTsheg.size() - layout->TshegForm().size()));
      layout->Tibetan(shad ? kShad : kTsheg);
    }
  }
  input->next = p;
  return p != start;
}

bool EwtsDocumentReader::LearnQuiet(std::string_view bytes, std::string_view* withTsheg) {
  quietCodePoints.clear();
  issues.clear();
  SyllableParser(bytes, &quietCodePoints, &issues).Parse();
  if (!issues.empty() || quietCodePoints.empty()) return false;
  quietForm.assign(layout->FormOf(quietCodePoints));
  quietForm.append(layout->TshegForm());
  return quiet.Add(bytes, quietForm) && quiet.Find(bytes, withTsheg);
}

void EwtsDocumentReader::CutSyllable() {
  // Where a vowel (and its signs) is followed by a consonant, the rest,
  // read as going on after a vowel, reads as it would in the whole: the
  // vowel ends its stack, the consonant starts the next, and nothing before
  // matters but that a vowel came. The syllable is held in pieces so that memory does not grow
  // with it.
  std::size_t cut = 0;
  for (std::size_t k = syllable.size() - 1; k > 0 && cut == 0; --k) {
    if (!StartsConsonant(syllable[k])) continue;
    // The signs after a vowel change no more than it.
    std::size_t v = k;
    while (v > 0 && IsSignByte(syllable[v - 1])) --v;
    if (v > 0 && IsVowelLetter(syllable[v - 1])) cut = k;
  }
  const bool exact = cut != 0;
  if (!exact) {
    cut = syllable.size();
    Warn(syllableAt,
         "syllable of more bytes than " + std::to_string(kMaxSyllable) +
             " with no vowel and consonant to part it at, read in pieces",
         syllable, static_cast<std::int64_t>(cut));
  }
  const std::string rest = syllable.substr(cut);
  const std::int64_t restAt = syllableAt + static_cast<std::int64_t>(cut);
  syllable.resize(cut);
  EndSyllable();
  syllable = rest;
  syllableAt = restAt;
  continuing = exact;
}

void EwtsDocumentReader::JoinSyllable(char32_t c, std::int64_t at, std::int64_t end) {
  if (layout->TracksSpots()) {
    if (codePoints.empty()) {
      codePointsFrom = SpotOf(at, end);
    } else {
      codePointsFrom.length = end - codePointsFrom.offset;
    }
  }
  codePoints.push_back(c);
}

void EwtsDocumentReader::FlushSyllable() {
  if (codePoints.empty()) return;
  if (layout->TracksSpots()) layout->SyllableFrom(codePointsFrom);
  layout->Syllable(codePoints);
  codePoints.clear();
}

void EwtsDocumentReader::Run() {
  for (;;) {
    if (InHand(kLookAhead) == 0) break;
    const unsigned char* p = input->next;
    const unsigned char b = *p;
    if (depth > 0) {
      Bracketed();
      continue;
    }
    if (IsEwtsSyllableByte(b)) {
      if (syllable.empty() && codePoints.empty() && layout->TakesQuietSyllables() &&
          QuietSyllables()) {
        continue;
      }
      if (syllable.empty()) syllableAt = input->OffsetOf(p);
      const unsigned char* q = p;
      while (q != input->end && IsEwtsSyllableByte(*q) && syllable.size() < kMaxSyllable) {
        syllable.push_back(static_cast<char>(*q++));
      }
      input->next = q;
      if (syllable.size() == kMaxSyllable) CutSyllable();
      continue;
    }
    EndSyllable();
    OtherByte(b);
  }
  EndSyllable();
  FlushSyllable();
  if (depth > 0) {
    // The warning belongs where the bracket opened.
    const std::int64_t keepLine = line;
    const std::int64_t keepStart = lineStart;
    line = openLine;
    lineStart = openAt - openColumn + 1;
    Warn(openAt, "'[' never closed", "[");
    line = keepLine;
    lineStart = keepStart;
  }
  Finish();
}

void EwtsDocumentReader::OtherByte(unsigned char b) {
  const unsigned char* p = input->next;
  const std::int64_t offset = input->OffsetOf(p);
  if (b == '\n' || b == '\r') {
    const bool crlf = b == '\r' && InHand(2) == 2 && p[1] == '\n';
    FlushSyllable(), layout->LineEnd(crlf ? "\r\n" : b == '\n' ? "\n" : "\r");
    Skip(crlf ? 2 : 1);
    NewLine(offset + (crlf ? 2 : 1));
    Release();
    return;
  }
  if (b == '[') {
    depth = 1;
    openAt = offset;
    openLine = line;
    openColumn = offset - lineStart + 1;
    Skip(1);
    return;
  }
  if (b == '\\') {
    Escape();
    return;
  }
  if (b == '/' && InHand(2) == 2 && p[1] == '/') {
    Skip(2);
    FlushSyllable(), layout->Tibetan(0x0F0E);
    return;
  }
  if (b >= 0x80) {
    // UTF-8 in EWTS: the character as it is.
    const std::size_t n = InHand(4);
    char bytes[4] = {};
    char32_t c = kReplacement;
    std::size_t length = 1;
    const std::size_t need = b < 0xC2 ? 0 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF5 ? 4 : 0;
    if (need != 0 && n >= need) {
      char32_t v = b & (need == 2 ? 0x1F : need == 3 ? 0x0F : 0x07);
      bool ok = true;
      for (std::size_t k = 1; k < need; ++k) {
        ok = ok && (p[k] & 0xC0) == 0x80;
        v = (v << 6) | (p[k] & 0x3F);
      }
      if (ok && v >= 0x80 && !(v >= 0xD800 && v <= 0xDFFF) && v <= 0x10FFFF) {
        c = v;
        length = need;
      }
    }
    std::memcpy(bytes, p, length);
    Skip(length);
    Warn(offset,
         c == kReplacement ? "byte that is no UTF-8, kept as U+FFFD" : "character that is no EWTS",
         std::string_view(bytes, length));
    if (IsSyllableCodePoint(c)) {
      JoinSyllable(c, offset, offset + static_cast<std::int64_t>(length));
    } else {
      FlushSyllable(), layout->Tibetan(c);
    }
    return;
  }
  const char byte = static_cast<char>(b);
  Skip(1);
  if (const char32_t mark = MarkOfByte(b); mark != 0) {
    FlushSyllable(), layout->Tibetan(mark);
    return;
  }
  if (b == '{' || b == '}') {
    // Braces pass as they are; what they hold is read as Tibetan.
    FlushSyllable(), layout->Latin(std::string_view(&byte, 1));
    return;
  }
  if (b == ']') {
    Warn(offset, "']' with no '[' before it", "]");
    FlushSyllable(), layout->Latin("]");
    return;
  }
  Warn(offset, "character that is no EWTS", std::string_view(&byte, 1));
  if (IsPrintableAscii(b)) {
    FlushSyllable(), layout->Latin(std::string_view(&byte, 1));
  } else {
    FlushSyllable(), layout->Tibetan(b);
  }
}

void EwtsDocumentReader::Escape() {
  const unsigned char* p = input->next;
  const std::int64_t offset = input->OffsetOf(p);
  const std::size_t n = InHand(kLookAhead);
  if (n >= 2 && (p[1] == 'u' || p[1] == 'U')) {
    const std::size_t digits = p[1] == 'u' ? 4 : 8;
    char32_t c = 0;
    bool ok = n >= 2 + digits;
    for (std::size_t k = 0; ok && k < digits; ++k) {
      const int v = HexValue(p[2 + k]);
      ok = v >= 0;
      c = (c << 4) | static_cast<char32_t>(v < 0 ? 0 : v);
    }
    if (ok && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF)) {
      Skip(2 + digits);
      if (IsSyllableCodePoint(c)) {
        JoinSyllable(c, offset, offset + 2 + static_cast<std::int64_t>(digits));
      } else if (c < 0x80 && IsPrintableAscii(static_cast<unsigned char>(c))) {
        const char ascii = static_cast<char>(c);
        FlushSyllable(), layout->Latin(std::string_view(&ascii, 1));
      } else {
        FlushSyllable(), layout->Tibetan(c);
      }
      return;
    }
    Warn(offset, "'\\u' without its hex digits",
         std::string_view(reinterpret_cast<const char*>(p), std::min<std::size_t>(n, 2 + digits)));
    FlushSyllable(), layout->Latin(std::string_view(reinterpret_cast<const char*>(p), 2));
    Skip(2);
    return;
  }
  if (n >= 2 && IsPrintableAscii(p[1])) {
    // Any other character after '\' stands as it is.
    FlushSyllable(), layout->Latin(std::string_view(reinterpret_cast<const char*>(p) + 1, 1));
    Skip(2);
    return;
  }
  Warn(offset, "'\\' with nothing to escape", "\\");
  FlushSyllable(), layout->Latin("\\");
  Skip(1);
}

void EwtsDocumentReader::Bracketed() {
  const unsigned char* p = input->next;
  const unsigned char b = *p;
  if (IsPrintableAscii(b) && b != '[' && b != ']') {
    const unsigned char* q = p;
    while (q != input->end && IsPrintableAscii(*q) && *q != '[' && *q != ']') ++q;
    FlushSyllable(), layout->Latin(std::string_view(reinterpret_cast<const char*>(p),
                                                    static_cast<std::size_t>(q - p)));
    input->next = q;
    return;
  }
  if (b == '[') {
    ++depth;
    FlushSyllable(), layout->Latin("[");
    Skip(1);
    return;
  }
  if (b == ']') {
    --depth;
    if (depth > 0) FlushSyllable(), layout->Latin("]");
    Skip(1);
    return;
  }
  if (b == ' ') {
    FlushSyllable(), layout->Tibetan(' ');
    Skip(1);
    return;
  }
  if (b == '\n' || b == '\r') {
    OtherByte(b);
    return;
  }
  // Anything else inside the brackets is kept as it is.
  const int saved = depth;
  depth = 0;
  OtherByte(b);
  depth = saved;
}
