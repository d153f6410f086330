// Cutting the input: one class per byte, then a handler per class; the
// comments and the brackets' look-ahead have files of their own.
#include "unicode/DocumentReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

#include "toolkit/Escape.h"
#include "unicode/BytePack.h"
#include "unicode/ByteScans.h"
#include "unicode/CodePoints.h"
#include "unicode/ReaderClasses.h"

namespace {

// A closing bracket with none open; the spot names the bracket.
constexpr std::string_view kUnmatchedClose = "closing bracket with none open";

// The digits zero to nine, each a text of its own.
constexpr std::array<char32_t, 10> MakeDigits() {
  std::array<char32_t, 10> digits{};
  for (std::size_t d = 0; d < digits.size(); ++d) digits[d] = static_cast<char32_t>(kDigitZero + d);
  return digits;
}
constexpr std::array<char32_t, 10> kDigits = MakeDigits();
static_assert(kDigits.back() == kDigitNine);

// The virama with no letter to stand under, on the dotted circle.
constexpr char32_t kViramaAlone[] = {kDottedCircle, kVirama};

constexpr std::u32string_view One(const char32_t& c) { return std::u32string_view(&c, 1); }

// The bytes that stand on their own as a mark (the others of ACIP's marks
// belong to a syllable or are layout), and the text of each as AcipMarkCodes
// gives it. A switch on the byte, each case looked up when compiled: cheaper
// in the dispatch than an index into a table of texts.
constexpr unsigned char kMarkBytes[] = {'*', '#', ';', '.', '`', '&', '^'};
constexpr std::u32string_view MarkText(unsigned char c) {
  switch (c) {
    case '*':
      return AcipMarkCodes('*');
    case '#':
      return AcipMarkCodes('#');
    case ';':
      return AcipMarkCodes(';');
    case '.':
      return AcipMarkCodes('.');
    case '`':
      return AcipMarkCodes('`');
    case '&':
      return AcipMarkCodes('&');
    default:  // '^', before a syllable
      return AcipMarkCodes('^');
  }
}
static_assert(std::all_of(std::begin(kMarkBytes), std::end(kMarkBytes), [](unsigned char c) {
  return !MarkText(c).empty() && MarkText(c) == AcipMarkCodes(c);
}));

std::array<DocumentByteClass, 256> MakeClasses() {
  std::array<DocumentByteClass, 256> classes;
  for (int i = 0; i < 256; ++i) {
    const auto c = static_cast<unsigned char>(i);
    DocumentByteClass k = DocumentByteClass::kIllegal;
    if (IsSyllableByte(c)) {
      k = DocumentByteClass::kLetter;
    } else if (c >= '0' && c <= '9') {
      k = DocumentByteClass::kDigit;
    } else if (c >= 0x20 && c < 0x7F) {
      k = DocumentByteClass::kUnknown;
    }
    classes[i] = k;
  }
  classes[' '] = DocumentByteClass::kSpace;
  classes['\t'] = DocumentByteClass::kTab;
  classes['\n'] = DocumentByteClass::kLineFeed;
  classes['\r'] = DocumentByteClass::kReturn;
  classes[','] = DocumentByteClass::kShad;
  for (unsigned char c : kMarkBytes) classes[c] = DocumentByteClass::kMark;
  classes['\\'] = DocumentByteClass::kVirama;
  classes['/'] = DocumentByteClass::kSlash;
  classes['['] = DocumentByteClass::kOpenComment;
  classes['{'] = DocumentByteClass::kOpenComment;
  classes[']'] = DocumentByteClass::kStrayClose;
  classes['}'] = DocumentByteClass::kStrayClose;
  classes['('] = DocumentByteClass::kOpenParen;
  classes[')'] = DocumentByteClass::kCloseParen;
  classes['<'] = DocumentByteClass::kOpenAngle;
  classes['>'] = DocumentByteClass::kCloseAngle;
  classes['_'] = DocumentByteClass::kBold;
  classes['@'] = DocumentByteClass::kMarker;
  return classes;
}

}  // namespace

const std::array<DocumentByteClass, 256> kDocumentByteClasses = MakeClasses();

namespace {

std::array<bool, 256> MakeLetters() {
  std::array<bool, 256> letters;
  for (int i = 0; i < 256; ++i) letters[i] = kDocumentByteClasses[i] == DocumentByteClass::kLetter;
  return letters;
}

}  // namespace

const std::array<bool, 256> kIsLetter = MakeLetters();

namespace {

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// The quiet path scans the syllables' ends kEndsScanned bytes at a time from
// any byte of the block in hand, or its end, and reads a whole key there;
// the reader's slack covers both.
constexpr std::ptrdiff_t kEndsScanned = 64;
static_assert(InputBuffer::kSlack >= kEndsScanned);
static_assert(kEndsScanned > static_cast<std::ptrdiff_t>(SyllableCache::kMaxKey) + 2);

// Digits of a folio marker's number, at most.
constexpr std::size_t kMaxMarkerDigits = 8;

}  // namespace

DocumentReader::DocumentReader(InputBuffer* input, SyllableCache* cache, Layout* layout,
                               Diagnostics* diagnostics)
    : input(input), cache(cache), layout(layout), diagnostics(diagnostics) {}

void DocumentReader::StartAfterBlankLine(std::int64_t offset, std::int64_t lineNumber,
                                         bool crAlone) {
  lineEndSeen = true;
  crLineEnds = crAlone;
  line = lineNumber;
  lineStart = offset;
}

void DocumentReader::ReadToEnd() {
  if (!started) {
    started = true;
    if (input->OffsetOf(input->next) == 0) SkipByteOrderMark();
  }
  for (;;) {
    if (input->next == input->end && !input->Refill()) break;
    const unsigned char c = *input->next;
    if (kIsLetter[c]) {
      if (!QuietSyllables()) ScanLetters();
      continue;
    }
    ++input->next;
    if (c == ' ') {
      // The common case, without the dispatch.
      EndWord();
      layout->Space();
      MaybeRelease();
    } else if (kDocumentByteClasses[c] == DocumentByteClass::kIllegal) {
      // As Dispatch would, one call sooner: text that is no ACIP is full of them.
      DropIllegal(c);
    } else {
      Dispatch(c);
    }
  }
}

void DocumentReader::Finish() {
  EndWord();
  EndPassages();
  layout->Finish();
  diagnostics->Release();
  diagnostics->HandCounts();
  input->ShowProgress();
}

// A UTF-8 byte order mark says only that the text is UTF-8, which ASCII
// is: dropped without a word, the first line's columns counted after it.
void DocumentReader::SkipByteOrderMark() {
  static constexpr unsigned char kMark[] = {0xEF, 0xBB, 0xBF};
  if (input->next == input->end && !input->Refill()) return;
  if (static_cast<std::size_t>(input->end - input->next) < sizeof kMark ||
      std::memcmp(input->next, kMark, sizeof kMark) != 0) {
    return;
  }
  input->next += sizeof kMark;
  lineStart = input->OffsetOf(input->next);
}

void DocumentReader::Repaired(std::string what, std::string_view text) {
  Warn(Here(), std::move(what), text, WarningLevel::kWarning, -1, true);
}

void DocumentReader::Warn(const BytePlace& at, std::string_view what, std::string_view text,
                          WarningLevel severity, std::int64_t length, bool aside) {
  if (!Listing()) {
    if (aside) {
      diagnostics->CountAside(severity);
    } else {
      diagnostics->Count(severity);
    }
    return;
  }
  Warning w;
  w.offset = at.offset;
  w.line = at.line;
  w.column = at.column;
  w.length = length >= 0 ? length : static_cast<std::int64_t>(text.size());
  w.level = severity;
  w.what = what;
  w.text = text.substr(0, kMostWarningBytes);
  diagnostics->Add(std::move(w), aside);
}

// One case per class of byte, most of one line: the switch reads best whole.
void DocumentReader::Dispatch(unsigned char c) {
  const DocumentByteClass k = kDocumentByteClasses[c];
  if (k == DocumentByteClass::kDigit) {
    AddDigit(c);
    return;
  }
  if (k == DocumentByteClass::kIllegal) {
    DropIllegal(c);
    return;
  }
  const bool syllableInHand = syllableLength != 0;
  EndWord();
  const bool afterLetters = syllableInHand && syllableWroteText;
  switch (k) {
    case DocumentByteClass::kSpace:
      layout->Space();
      break;
    case DocumentByteClass::kTab:
      Warn(Here(), "tab taken as a space", "\t");
      layout->Space();
      break;
    case DocumentByteClass::kLineFeed:
    case DocumentByteClass::kReturn:
      LineEnd(c);
      break;
    case DocumentByteClass::kShad:
      layout->Shad();
      break;
    case DocumentByteClass::kMark:
      layout->Mark(MarkText(c));
      break;
    case DocumentByteClass::kVirama:
      if (afterLetters) {
        layout->AttachedMark(One(kVirama));
      } else {
        // No letter to stand under: on the dotted circle, as fonts draw it.
        Warn(Here(), "'\\' with no letter before it", "\\");
        layout->Mark(std::u32string_view(kViramaAlone, std::size(kViramaAlone)));
      }
      break;
    case DocumentByteClass::kSlash:
      Slash();
      break;
    case DocumentByteClass::kOpenComment:
      Comment(c);
      break;
    case DocumentByteClass::kStrayClose: {
      const char text[] = {static_cast<char>(c), 0};
      if (Listing()) {
        Warn(Here(), kUnmatchedClose, text);
      } else {
        diagnostics->Count(WarningLevel::kWarning);
      }
      layout->Latin(LatinKind::kSymbol, std::string_view(text, 1));
      break;
    }
    case DocumentByteClass::kOpenParen:
      OpenSmall(parens, c);
      break;
    case DocumentByteClass::kCloseParen:
      CloseSmall(parens, c);
      break;
    case DocumentByteClass::kOpenAngle:
      OpenSmall(angles, c);
      break;
    case DocumentByteClass::kCloseAngle:
      CloseSmall(angles, c);
      break;
    case DocumentByteClass::kBold:
      Bold();
      break;
    case DocumentByteClass::kMarker:
      Marker();
      break;
    default: {  // kUnknown
      const char text[] = {static_cast<char>(c), 0};
      Warn(Here(), "unknown symbol", std::string_view(text, 1));
      layout->Latin(LatinKind::kSymbol, std::string_view(text, 1));
      break;
    }
  }
  MaybeRelease();
}

// Most of a text is syllables read before, each followed by one space:
// these go from the block in hand to the layout with what follows them,
// while nothing is open that the general path must see. Returns true when
// it took any.
bool DocumentReader::QuietSyllables() {
  // A quiet syllable starts with a letter: a mark or a slip is no start.
  if (syllableLength != 0 || lastWordByte != WordByte::kNone || !kIsLetter[*input->next] ||
      !layout->TakesQuietSyllables()) {
    return false;
  }
  const unsigned char* p = input->next;
  const unsigned char* const start = p;
  const unsigned char* const end = input->end;
  // The syllables' ends from p on, bit 0 for p, and how many of those bits
  // were scanned: scanned again once too few are left to hold a whole key
  // and the byte after it.
  std::uint64_t ends = 0;
  std::ptrdiff_t scanned = 0;
  const SyllableCache::QuietReadings readings = cache->Quiet();
  for (;;) {
    if (scanned <= static_cast<std::ptrdiff_t>(SyllableCache::kMaxKey)) {
      ends = FindSyllableEnds(p);
      scanned = kEndsScanned;
    }
    // The syllable ends at the first space, shad or line end: the cache
    // finds it only when the bytes before it are a syllable it holds, all
    // letters.
    const auto length = static_cast<std::size_t>(std::countr_zero(ends));
    const auto avail = static_cast<std::size_t>(end - p);
    if (length >= avail) break;
    if (length == 0) {
      // A space or a shad between syllables (the space after a shad, the
      // shad after it): as ReadToEnd and Dispatch take it, on from the byte
      // after it; a line end is LineEnd's.
      const unsigned char c = *p;
      if (c != ' ' && c != ',') {
        // A line end, as Dispatch takes it, while the bytes LineEnd looks
        // at lie in the block in hand.
        if (!IsLineEnd(c) || avail <= 2) break;
        input->next = p + 1;
        Dispatch(c);
        p = input->next;
        scanned = 0;
        if (!layout->TakesQuietSyllables()) break;
        continue;
      }
      input->next = p + 1;
      EndWord();
      if (c == ' ') {
        layout->Space();
      } else {
        layout->Shad();
      }
      MaybeRelease();
      ++p;
      ends >>= 1;
      --scanned;
      if (!layout->TakesQuietSyllables()) break;
      continue;
    }
    if (length > SyllableCache::kMaxKey) break;
    // A key is letters only: one that ends in another byte is in no slot,
    // and text that is no ACIP need not look.
    if (!kIsLetter[p[length - 1]]) break;
    std::uint64_t key[2];
    SyllableCache::MakeKey(p, length, key);
    SyllableCache::QuietReading found;
    if (!readings.Find(key, length, &found)) break;
    const unsigned char stop = p[length];
    std::size_t next = length + 1;
    if (stop == ',') {
      if (!layout->QuietSyllableWithShad({found.text, found.length}, found.last)) break;
    } else if (stop == ' ') {
      // A separator that waits is settled as a tsheg by a letter next;
      // without one it is left to Space. (The next byte is looked at only
      // then.)
      if ((Layout::SeparatorWaits(found.last) &&
           !(length + 1 < avail && kIsLetter[p[length + 1]])) ||
          !layout->QuietSyllableWithTsheg({found.text, found.withTsheg})) {
        break;
      }
    } else {
      // A line end before a letter is one inside a block, which LineEnd
      // joins to the next line, and the letter settles its separator as a
      // tsheg; any other is left to LineEnd. (The byte after a CR that ends
      // the block is read from its slack, then not used.)
      // The file's first line end and a CR alone are ReadEol's to judge.
      const bool crAlone = stop == '\r' && p[length + 1] != '\n';
      if (stop == '\r' && !crAlone) ++next;
      if (next >= avail) break;
      if (crAlone || !lineEndSeen || !kIsLetter[p[next]]) {
        // The syllable as EndSyllable ends it with its reading, the line
        // end as Dispatch takes it: the bytes LineEnd looks at lie in the
        // block in hand.
        input->next = p + length + 1;
        const std::string_view text(found.text, found.length);
        layout->Syllable(text, found.last);
        syllableWroteText = !text.empty();
        MaybeRelease();
        Dispatch(stop);
        p = input->next;
        scanned = 0;
        if (!layout->TakesQuietSyllables()) break;
        continue;
      }
      if (!layout->QuietSyllableWithTsheg({found.text, found.withTsheg})) break;
      ++line;
      lineStart = input->OffsetOf(p + next);
    }
    p += next;
    ends >>= next;
    scanned -= static_cast<std::ptrdiff_t>(next);
  }
  input->next = p;
  return p != start;
}

// The slow start of a run of letters: after a digit, or with a full syllable.
void DocumentReader::LettersAfterDigit() {
  if (lastWordByte == WordByte::kDigit && !hasDigitInside && !wordSpent) {
    hasDigitInside = true;
    digitInside = lastDigitAt;
  }
  if (syllableLength == kMaxSyllable) {
    static const std::string kCut =
        "syllable cut after " + std::to_string(kMaxSyllable) + " letters";
    Warn(At(input->OffsetOf(input->next)), kCut, std::string_view(syllable, syllableLength));
    EndSyllable();
  }
}

void DocumentReader::AddDigit(unsigned char c) {
  if (lastWordByte == WordByte::kLetter && !hasDigitInside && !wordSpent) {
    hasDigitInside = true;
    digitInside = Here();
  }
  // From the first digit on the word is kept, the syllable in hand with it,
  // for the warning's text.
  keepingWord = true;
  EndSyllable();
  lastWordByte = WordByte::kDigit;
  lastDigitAt = Here();
  if (word.size() <= kMaxShown) word += static_cast<char>(c);
  layout->Mark(One(kDigits[c - '0']));
}

// A run of illegal bytes, across blocks, is dropped with one warning. It
// ends the word in hand as any other byte that is no ACIP does: the letters
// on its two sides never merge into one the text does not have.
void DocumentReader::DropIllegal(unsigned char c) {
  EndWord();
  const BytePlace at = Here();
  std::int64_t count = 1;
  bool control = c < 0x20 || c == 0x7F;
  char shown[kMostWarningBytes];
  std::size_t kept = 0;
  shown[kept++] = static_cast<char>(c);
  const bool listing = Listing();
  for (;;) {
    const unsigned char* p = input->next;
    const unsigned char* const end = input->end;
    if (listing) {
      while (p != end && kDocumentByteClasses[*p] == DocumentByteClass::kIllegal) {
        if (kept < sizeof shown) shown[kept++] = static_cast<char>(*p);
        control = control && (*p < 0x20 || *p == 0x7F);
        ++p;
      }
    } else {
      p = SkipIllegal(p, end);
    }
    count += p - input->next;
    input->next = p;
    if (p != end || !input->Refill()) break;
  }
  if (listing) {
    std::string what;
    if (count > 1) {
      what = std::to_string(count) + (control ? " control bytes" : " bytes that are no ACIP");
    } else {
      what = control ? "control byte " + HexByte(c) : "byte " + HexByte(c) + " that is no ACIP";
    }
    Warn(at, what, std::string_view(shown, kept), WarningLevel::kWarning, count);
  } else {
    diagnostics->Count(WarningLevel::kWarning);
  }
  MaybeRelease();
}

void DocumentReader::WarnOfIssues(const SyllableReading& reading) {
  const std::string_view bytes(syllable, syllableLength);
  const BytePlace at = At(syllableStart);
  // A digit that cuts a word gives one warning, not one more for each piece
  // that lost its vowel by the cut.
  const bool cutByDigit = hasDigitInside || wordSpent;
  for (std::size_t i = 0; i < reading.issueCount; ++i) {
    const SyllableIssue& r = reading.issues[i];
    if (cutByDigit && IsVowelReport(r.what)) continue;
    if (!Listing()) {
      // Only counted: no spot to find.
      diagnostics->Count(r.severity);
      continue;
    }
    const auto delta = static_cast<std::int64_t>(r.offset);
    const std::string_view text =
        r.length == 0 || r.offset >= bytes.size() ? bytes : bytes.substr(r.offset, r.length);
    Warn(BytePlace{at.offset + delta, at.line, at.column + delta}, r.what, text, r.severity);
  }
  if (keepingWord && word.size() <= kMaxShown) word.append(bytes);
}

// The spot is the digit that cuts the word; the text the whole word.
void DocumentReader::WarnDigitInside() {
  Warn(digitInside, "digit inside a syllable", word, WarningLevel::kWarning, 1);
}

void DocumentReader::EndWordWithDigits() {
  if (hasDigitInside) WarnDigitInside();
  hasDigitInside = false;
  keepingWord = false;
  word.clear();
}

void DocumentReader::Release() {
  if (inComment) return;
  if (diagnostics->Held() > Diagnostics::kMaxHeld) {
    // Held memory stays bounded: what may still be warned about an earlier
    // spot is warned now.
    if (hasDigitInside) WarnDigitInside();
    wordSpent = wordSpent || hasDigitInside;
    hasDigitInside = false;
    EndPassages();
    ReleaseHeld();
    return;
  }
  if (!PassageOpen() && syllableLength == 0 && lastWordByte == WordByte::kNone) ReleaseHeld();
}

void DocumentReader::ReleaseHeld() {
  diagnostics->Release();
  if (input->ProgressOwed()) {
    diagnostics->HandCounts();
    input->ShowProgress();
  }
}

std::string_view DocumentReader::ReadEol(unsigned char c) {
  std::string_view eol = "\n";
  if (c == '\r') {
    unsigned char next;
    eol = "\r";
    if (Peek(&next) && next == '\n') {
      Next(&next);
      eol = "\r\n";
    }
  }
  // A file whose lines end in CR alone is read as it is; elsewhere a CR
  // alone is a slip, taken as a line end.
  if (!lineEndSeen) {
    lineEndSeen = true;
    crLineEnds = eol == "\r";
  } else if (eol == "\r" && !crLineEnds) {
    Warn(Here(), "CR without LF taken as a line end", "\r");
  }
  ++line;
  lineStart = Offset() + 1;
  return eol;
}

void DocumentReader::LineEnd(unsigned char c) {
  const bool blankLine = Offset() == lineStart;
  const std::string_view eol = ReadEol(c);
  unsigned char next;
  if (blankLine || !Peek(&next)) {
    layout->KeptLineEnd(eol);
  } else if (IsLineEnd(next)) {
    // A blank line follows: the block ends, and what it left open with it.
    EndPassages();
    layout->KeptLineEnd(eol);
  } else {
    layout->JoinedLineEnd();
  }
}

void DocumentReader::Marker() {
  const BytePlace at = Here();
  std::string marker = "@";
  unsigned char c;
  while (marker.size() <= kMaxMarkerDigits && Peek(&c) && IsDigit(c)) {
    Next(&c);
    marker += static_cast<char>(c);
  }
  if (marker.size() == 1) {
    Warn(at, "'@' that is no folio marker", marker);
    layout->Latin(LatinKind::kMarker, marker);
    return;
  }
  if (!Peek(&c) || (c != 'A' && c != 'B')) {
    Warn(at, "folio marker without a side", marker);
    layout->Latin(LatinKind::kMarker, marker);
    return;
  }
  Next(&c);
  marker += static_cast<char>(c);
  // "@12A.3": a line number after the side; a '.' without one is a mark.
  if (!Peek(&c) || c != '.') {
    layout->Latin(LatinKind::kMarker, marker);
    return;
  }
  Next(&c);
  if (!Peek(&c) || !IsDigit(c)) {
    layout->Latin(LatinKind::kMarker, marker);
    Dispatch('.');
    return;
  }
  marker += '.';
  while (marker.size() < 2 * kMaxMarkerDigits + 3 && Peek(&c) && IsDigit(c)) {
    Next(&c);
    marker += static_cast<char>(c);
  }
  layout->Latin(LatinKind::kMarker, marker);
}

void DocumentReader::OpenSmall(Nesting& nesting, unsigned char c) {
  if (nesting.depth > 0) {
    const char text[] = {static_cast<char>(c), 0};
    Warn(Here(), c == '(' ? "nested '('" : "nested '<'", text);
  }
  if (nesting.depth < Nesting::kKept) nesting.at[nesting.depth] = Here();
  ++nesting.depth;
  layout->MarkPassage(Passage::kSmall, true, static_cast<char>(c));
}

void DocumentReader::CloseSmall(Nesting& nesting, unsigned char c) {
  if (nesting.depth == 0) {
    const char text[] = {static_cast<char>(c), 0};
    if (Listing()) {
      Warn(Here(), kUnmatchedClose, text);
    } else {
      diagnostics->Count(WarningLevel::kWarning);
    }
    layout->Latin(LatinKind::kSymbol, std::string_view(text, 1));
    return;
  }
  --nesting.depth;
  layout->MarkPassage(Passage::kSmall, parens.depth > 0 || angles.depth > 0, static_cast<char>(c));
}

void DocumentReader::Bold() {
  boldOpen = !boldOpen;
  if (boldOpen) boldAt = Here();
  layout->MarkPassage(Passage::kBold, boldOpen, '_');
}

void DocumentReader::Slash() {
  slashOpen = !slashOpen;
  if (slashOpen) slashAt = Here();
  layout->Mark(One(slashOpen ? kAngKhangOpen : kAngKhangClose));
}

void DocumentReader::EndPassages() {
  bool small = false;
  for (Nesting* n : {&parens, &angles}) {
    const char open = n == &parens ? '(' : '<';
    for (int i = 0; i < n->depth && i < Nesting::kKept; ++i) {
      Warn(n->at[i], std::string("unclosed '") + open + "'", std::string(1, open));
    }
    small = small || n->depth > 0;
    n->depth = 0;
  }
  if (small) layout->MarkPassage(Passage::kSmall, false, 0);
  if (boldOpen) {
    Warn(boldAt, "unclosed '_'", "_");
    boldOpen = false;
    layout->MarkPassage(Passage::kBold, false, 0);
  }
  if (slashOpen) {
    Warn(slashAt, "unclosed '/'", "/");
    slashOpen = false;
  }
}
