// Cutting the input: one class per byte, then a handler per class.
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

namespace {

enum class ByteClass : unsigned char {
  kLetter,  // a syllable byte
  kDigit,
  kSpace,
  kTab,
  kLineFeed,
  kReturn,
  kShad,
  kMark,    // a mark that stands on its own
  kVirama,  // '\': belongs to the syllable before it
  kSlash,
  kOpenComment,
  kStrayClose,
  kOpenParen,
  kCloseParen,
  kOpenAngle,
  kCloseAngle,
  kBold,
  kMarker,
  kUnknown,  // printable but no ACIP: kept as it is
  kIllegal,  // a control byte or a byte past ASCII: dropped
};

constexpr std::u32string_view kDigits[] = {U"\u0F20", U"\u0F21", U"\u0F22", U"\u0F23", U"\u0F24",
                                           U"\u0F25", U"\u0F26", U"\u0F27", U"\u0F28", U"\u0F29"};

std::u32string_view MarkText(unsigned char c) {
  switch (c) {
    case '*':
      return U"\u0F04\u0F05";
    case '#':
      return U"\u0F04\u0F05\u0F05";
    case ';':
      return U"\u0F11";
    case '.':
      return U"\u0F0C";
    case '`':
      return U"\u0F08";
    case '&':
      return U"\u0F85";
    default:  // '^', before a syllable
      return U"\u0F38";
  }
}

std::array<ByteClass, 256> MakeClasses() {
  std::array<ByteClass, 256> classes;
  for (int i = 0; i < 256; ++i) {
    const auto c = static_cast<unsigned char>(i);
    ByteClass k = ByteClass::kIllegal;
    if (IsSyllableByte(c)) {
      k = ByteClass::kLetter;
    } else if (c >= '0' && c <= '9') {
      k = ByteClass::kDigit;
    } else if (c >= 0x20 && c < 0x7F) {
      k = ByteClass::kUnknown;
    }
    classes[i] = k;
  }
  classes[' '] = ByteClass::kSpace;
  classes['\t'] = ByteClass::kTab;
  classes['\n'] = ByteClass::kLineFeed;
  classes['\r'] = ByteClass::kReturn;
  classes[','] = ByteClass::kShad;
  for (unsigned char c : {'*', '#', ';', '.', '`', '&', '^'}) classes[c] = ByteClass::kMark;
  classes['\\'] = ByteClass::kVirama;
  classes['/'] = ByteClass::kSlash;
  classes['['] = ByteClass::kOpenComment;
  classes['{'] = ByteClass::kOpenComment;
  classes[']'] = ByteClass::kStrayClose;
  classes['}'] = ByteClass::kStrayClose;
  classes['('] = ByteClass::kOpenParen;
  classes[')'] = ByteClass::kCloseParen;
  classes['<'] = ByteClass::kOpenAngle;
  classes['>'] = ByteClass::kCloseAngle;
  classes['_'] = ByteClass::kBold;
  classes['@'] = ByteClass::kMarker;
  return classes;
}

const std::array<ByteClass, 256> kClasses = MakeClasses();

std::array<bool, 256> MakeLetters() {
  std::array<bool, 256> letters;
  for (int i = 0; i < 256; ++i) letters[i] = kClasses[i] == ByteClass::kLetter;
  return letters;
}

}  // namespace

const std::array<bool, 256> kIsLetter = MakeLetters();

namespace {

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsLineEnd(unsigned char c) { return c == '\n' || c == '\r'; }

// FindSyllableEnd reads the 16 bytes at any byte of the block in hand, or at
// its end, as one load and as the cache's key; the reader's slack covers them.
static_assert(SyllableCache::kMaxKey == 16);
static_assert(InputBuffer::kSlack >= static_cast<std::int64_t>(SyllableCache::kMaxKey));

// A byte of a comment: copied, dropped (an illegal byte whose warning is
// only counted), or handled one by one.
enum class CommentByte : unsigned char { kStop = 0, kPlain = 1, kIllegal = 2 };

// By whether warnings are listed, and by the kind of comment ('[' or '{').
std::array<std::array<CommentByte, 256>, 2> MakeCommentBytes(bool listing) {
  std::array<std::array<CommentByte, 256>, 2> tables;
  for (int brace = 0; brace < 2; ++brace) {
    for (int i = 0; i < 256; ++i) {
      const auto c = static_cast<unsigned char>(i);
      CommentByte k = CommentByte::kStop;
      if (c >= 0x20 && c < 0x7F) {
        k = CommentByte::kPlain;
      } else if (kClasses[c] == ByteClass::kIllegal && !listing) {
        k = CommentByte::kIllegal;
      }
      tables[brace][i] = k;
    }
    const char* const brackets = brace == 1 ? "{}" : "[]";
    tables[brace][static_cast<unsigned char>(brackets[0])] = CommentByte::kStop;
    tables[brace][static_cast<unsigned char>(brackets[1])] = CommentByte::kStop;
  }
  return tables;
}

const std::array<std::array<CommentByte, 256>, 2> kCommentBytes[2] = {MakeCommentBytes(false),
                                                                      MakeCommentBytes(true)};

// The set bits of a byte, by table: without a popcount instruction in the
// target, std::popcount is a library call.
std::array<std::uint8_t, 256> MakeBitCounts() {
  std::array<std::uint8_t, 256> counts;
  for (int i = 0; i < 256; ++i) {
    counts[i] = static_cast<std::uint8_t>(std::popcount(static_cast<unsigned>(i)));
  }
  return counts;
}

const std::array<std::uint8_t, 256> kBitCount = MakeBitCounts();

// Latin of a comment goes to the layout in pieces of at most this many bytes.
constexpr std::size_t kCommentPiece = 256;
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
    } else if (kClasses[c] == ByteClass::kIllegal) {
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
  Warn(Here(), std::move(what), text, IssueSeverity::kWarning, -1, true);
}

void DocumentReader::Warn(const Opener& at, std::string_view what, std::string_view text,
                          IssueSeverity severity, std::int64_t length, bool aside) {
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

void DocumentReader::Dispatch(unsigned char c) {
  const ByteClass k = kClasses[c];
  if (k == ByteClass::kDigit) {
    AddDigit(c);
    return;
  }
  if (k == ByteClass::kIllegal) {
    DropIllegal(c);
    return;
  }
  const bool afterLetters = syllableLength != 0;
  EndWord();
  switch (k) {
    case ByteClass::kSpace:
      layout->Space();
      break;
    case ByteClass::kTab:
      Warn(Here(), "tab taken as a space", "\t");
      layout->Space();
      break;
    case ByteClass::kLineFeed:
    case ByteClass::kReturn:
      LineEnd(c);
      break;
    case ByteClass::kShad:
      layout->Shad();
      break;
    case ByteClass::kMark:
      layout->Mark(MarkText(c));
      break;
    case ByteClass::kVirama:
      if (afterLetters) {
        layout->AttachedMark(U"\u0F84");
      } else {
        // No letter to stand under: on the dotted circle, as fonts draw it.
        Warn(Here(), "'\\' with no letter before it", "\\");
        layout->Mark(U"\u25CC\u0F84");
      }
      break;
    case ByteClass::kSlash:
      Slash();
      break;
    case ByteClass::kOpenComment:
      Comment(c);
      break;
    case ByteClass::kStrayClose: {
      const char text[] = {static_cast<char>(c), 0};
      if (Listing()) {
        Warn(Here(), std::string("unmatched '") + text + "'", text);
      } else {
        diagnostics->Count(IssueSeverity::kWarning);
      }
      layout->Latin(LatinKind::kSymbol, std::string_view(text, 1));
      break;
    }
    case ByteClass::kOpenParen:
      OpenSmall(parens, c);
      break;
    case ByteClass::kCloseParen:
      CloseSmall(parens, c);
      break;
    case ByteClass::kOpenAngle:
      OpenSmall(angles, c);
      break;
    case ByteClass::kCloseAngle:
      CloseSmall(angles, c);
      break;
    case ByteClass::kBold:
      Bold();
      break;
    case ByteClass::kMarker:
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
  for (;;) {
    // The syllable ends at the first space, shad or line end: the cache
    // finds it only when the bytes before it are a syllable it holds, all
    // letters.
    const SyllableEnd syllableEnd = FindSyllableEnd(p);
    const std::size_t length = syllableEnd.length;
    const auto avail = static_cast<std::size_t>(end - p);
    if (length == 0 || length > SyllableCache::kMaxKey || length >= avail) break;
    // A key is letters only: one that ends in another byte is in no slot,
    // and text that is no ACIP need not look.
    if (!kIsLetter[p[length - 1]]) break;
    SyllableCache::Quiet found;
    if (!cache->FindQuietKey(syllableEnd.key, length, &found)) break;
    const unsigned char stop = p[length];
    if (stop == ',') {
      if (!layout->QuietSyllableWithShad({found.text, found.length}, found.last)) break;
      p += length + 1;
      continue;
    }
    if (stop == ' ') {
      // A separator that waits is settled as a tsheg by a letter next;
      // without one it is left to Space. (The next byte is looked at only
      // then.)
      if ((Layout::SeparatorWaits(found.last) &&
           !(length + 1 < avail && kIsLetter[p[length + 1]])) ||
          !layout->QuietSyllableWithTsheg({found.text, found.withTsheg})) {
        break;
      }
      p += length + 1;
      continue;
    }
    // A syllable of kMaxKey letters may go on past the load: the cache
    // holds its first bytes only as a syllable of their own.
    if (!IsLineEnd(stop)) break;
    // A line end before a letter is one inside a block, which LineEnd joins
    // to the next line, and the letter settles its separator as a tsheg;
    // any other is left to LineEnd. (The byte after a CR that ends the block
    // is read from its slack, then not used.)
    // The file's first line end and a CR alone are ReadEol's to judge.
    const bool crAlone = stop == '\r' && p[length + 1] != '\n';
    const std::size_t next = length + (stop == '\r' && !crAlone ? 2 : 1);
    if (crAlone || !lineEndSeen || next >= avail || !kIsLetter[p[next]] ||
        !layout->QuietSyllableWithTsheg({found.text, found.withTsheg})) {
      break;
    }
    p += next;
    ++line;
    lineStart = input->OffsetOf(p);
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
  layout->Mark(kDigits[c - '0']);
}

// A run of illegal bytes, across blocks, is dropped with one warning. It
// ends the word in hand as any other byte that is no ACIP does: the letters
// on its two sides never merge into one the text does not have.
void DocumentReader::DropIllegal(unsigned char c) {
  EndWord();
  const Opener at = Here();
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
      while (p != end && kClasses[*p] == ByteClass::kIllegal) {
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
    Warn(at, what, std::string_view(shown, kept), IssueSeverity::kWarning, count);
  } else {
    diagnostics->Count(IssueSeverity::kWarning);
  }
  MaybeRelease();
}

void DocumentReader::Reported(const SyllableReading& reading) {
  const std::string_view bytes(syllable, syllableLength);
  const Opener at = At(syllableStart);
  // A digit that cuts a word gives one warning, not one more for each piece
  // that lost its vowel by the cut.
  const bool cutByDigit = hasDigitInside || wordSpent;
  for (std::size_t i = 0; i < reading.reportCount; ++i) {
    const SyllableReport& r = reading.reports[i];
    if (cutByDigit && IsVowelReport(r.what)) continue;
    if (!Listing()) {
      // Only counted: no spot to find.
      diagnostics->Count(r.severity);
      continue;
    }
    const auto delta = static_cast<std::int64_t>(r.offset);
    const std::string_view text =
        r.length == 0 || r.offset >= bytes.size() ? bytes : bytes.substr(r.offset, r.length);
    Warn(Opener{at.offset + delta, at.line, at.column + delta}, r.what, text, r.severity);
  }
  if (keepingWord && word.size() <= kMaxShown) word.append(bytes);
}

// The spot is the digit that cuts the word; the text the whole word.
void DocumentReader::WarnDigitInside() {
  Warn(digitInside, "digit inside a syllable", word, IssueSeverity::kWarning, 1);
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

// Whether the bracket open just read is closed before the end of its block
// (a blank line or the end of the input): looked for in the bytes in hand
// and, where the block goes on past them, in a reading of its own, so that
// the answer is the same whatever the block's length. Only an input that
// cannot be read again (a pipe) is looked at within InputBuffer::kMostAhead
// bytes; past them the bracket counts as closed.
bool DocumentReader::ClosedInBlock(unsigned char open) {
  BracketAnswers& known = open == '[' ? squareAnswers : braceAnswers;
  // The block in hand is as without the answers: its blocks and its
  // progress texts do not depend on them.
  const std::size_t ahead =
      std::min(input->Ahead(InputBuffer::kMostAhead), InputBuffer::kMostAhead);
  bool closed = false;
  if (Known(known, Offset(), &closed)) return closed;
  const std::int64_t start = input->OffsetOf(input->next);
  BracketScan scan;
  scan.open = open;
  scan.close = open == '[' ? ']' : '}';
  passed.clear();
  Scanned found = Scan(scan, input->next, ahead, 0);
  if (found == Scanned::kOn && ahead == InputBuffer::kMostAhead) {
    found = ScanAgain(scan, start + static_cast<std::int64_t>(ahead), start);
  }
  // Fewer bytes than the bound: the input ends there, and the block with it.
  if (found == Scanned::kOn && ahead < InputBuffer::kMostAhead) found = Scanned::kUnclosed;
  if (found != Scanned::kUnclosed) return true;
  // Found nothing: what was passed answers the brackets after this one.
  Learn(passed, start, scan.lowestUnkept, &known);
  return false;
}

DocumentReader::Scanned DocumentReader::Scan(BracketScan& scan, const unsigned char* p,
                                             std::size_t n, std::int64_t at) {
  std::size_t i = 0;
  while (i < n) {
    // Straight to the next bracket or line end.
    if (scan.after == BracketScan::After::kText) {
      i += FindEither(p + i, n - i, scan.open, scan.close);
      if (i == n) break;
    }
    const unsigned char c = p[i++];
    if (scan.after == BracketScan::After::kCr && c == '\n') {
      scan.after = BracketScan::After::kLineEnd;
      continue;
    }
    if (scan.after != BracketScan::After::kText) {
      // A line end right after a line end: a blank line ends the block.
      if (IsLineEnd(c)) return Scanned::kUnclosed;
      scan.after = BracketScan::After::kText;
    }
    if (c == scan.open || c == scan.close) {
      scan.depth += c == scan.open ? 1 : -1;
      if (scan.depth == 0) return Scanned::kClosed;
      if (passed.size() < kMostPassed) {
        passed.push_back(Bracket{at + static_cast<std::int64_t>(i - 1), scan.depth});
      } else {
        scan.lowestUnkept = std::min(scan.lowestUnkept, scan.depth);
      }
    } else if (IsLineEnd(c)) {
      scan.after = c == '\r' ? BracketScan::After::kCr : BracketScan::After::kLineEnd;
    }
  }
  return Scanned::kOn;
}

DocumentReader::Scanned DocumentReader::ScanAgain(BracketScan& scan, std::int64_t from,
                                                  std::int64_t start) {
  const std::unique_ptr<Source> again = input->ReadAgainFrom(from);
  if (!again) return Scanned::kOn;
  if (scanBuffer.empty()) scanBuffer.resize(kScanChunk);
  for (std::int64_t at = from - start;;) {
    const std::int64_t got = again->Read(scanBuffer.data(), kScanChunk);
    if (got <= 0) return Scanned::kUnclosed;  // the input ends, and the block with it
    const Scanned found = Scan(scan, scanBuffer.data(), static_cast<std::size_t>(got), at);
    if (found != Scanned::kOn) return found;
    at += got;
  }
}

bool DocumentReader::Known(BracketAnswers& known, std::int64_t offset, bool* closed) {
  // Brackets are asked for in input order.
  while (known.next < known.opens.size() && known.opens[known.next] < offset) ++known.next;
  if (known.next == known.opens.size() || known.opens[known.next] != offset) return false;
  *closed = known.closed[known.next++];
  return true;
}

// A look-ahead from an opening bracket passed at depth d finds its closing
// one where the depth first falls below d again, if it does before the end
// that this one met: the same end, as it lies within the later bracket's
// bound too (or at the end of the input).
void DocumentReader::Learn(const std::vector<Bracket>& passed, std::int64_t start, int lowestUnkept,
                           BracketAnswers* known) {
  known->opens.clear();
  known->closed.clear();
  known->next = 0;
  // From the last bracket back, then into input order.
  int lowestAfter = lowestUnkept;
  for (std::size_t k = passed.size(); k-- > 0;) {
    const Bracket& b = passed[k];
    const int before = k == 0 ? 1 : passed[k - 1].depth;
    if (b.depth > before) {
      known->opens.push_back(start + b.at);
      known->closed.push_back(lowestAfter < b.depth);
    }
    lowestAfter = std::min(lowestAfter, b.depth);
  }
  std::reverse(known->opens.begin(), known->opens.end());
  std::reverse(known->closed.begin(), known->closed.end());
}

void DocumentReader::Comment(unsigned char open) {
  const unsigned char close = open == '[' ? ']' : '}';
  if (!ClosedInBlock(open)) {
    // A stray bracket: the text after it is read as if it were not there.
    const char text[] = {static_cast<char>(open), 0};
    if (Listing()) {
      Warn(Here(),
           std::string("'") + text + "' with no '" + static_cast<char>(close) +
               "' before the end of its block",
           text);
    } else {
      diagnostics->Count(IssueSeverity::kWarning);
    }
    layout->Latin(LatinKind::kSymbol, std::string_view(text, 1));
    return;
  }
  const Opener at = Here();
  // The Latin in hand, and the comment's first bytes for the warning when
  // it stays open.
  // (16 bytes more: the bulk copy stores a whole load past a piece's end.)
  char piece[kCommentPiece + 16];
  std::size_t pieceLength = 0;
  char start[kMaxShown + 2];  // one byte more, stored into and not counted
  std::size_t startLength = 0;
  start[startLength++] = static_cast<char>(open);
  if (open == '[') piece[pieceLength++] = '[';
  auto flush = [&] {
    if (pieceLength == 0) return;
    layout->Latin(LatinKind::kComment, std::string_view(piece, pieceLength));
    pieceLength = 0;
  };
  auto add = [&](unsigned char c) {
    piece[pieceLength++] = static_cast<char>(c);
    if (pieceLength == kCommentPiece) flush();
  };
  auto unclosed = [&] {
    flush();
    layout->CommentEnd(false);
    inComment = false;
    Warn(at, open == '[' ? "unclosed comment" : "unclosed '{' passage",
         std::string_view(start, startLength));
  };
  inComment = true;
  layout->CommentStart(static_cast<char>(open));
  const bool listing = Listing();
  int depth = 1;
  unsigned char c;
  // In bulk, without a branch on each byte's class: printable bytes that
  // are no bracket of its kind; and, when warnings are only counted, runs
  // of illegal bytes, one warning each (illegalRun: the last byte taken
  // was one of them, also across blocks).
  const std::array<CommentByte, 256>& classes = kCommentBytes[listing ? 1 : 0][open == '{' ? 1 : 0];
  bool illegalRun = false;
  for (;;) {
    const unsigned char* p = input->next;
    const unsigned char* const end = input->end;
    std::int64_t runs = 0;
    // The runs that may be counted here: the one that would make too many
    // held is left to DropIllegal and the check below, as when built.
    const auto held = static_cast<std::int64_t>(diagnostics->Held());
    const std::int64_t room =
        held < static_cast<std::int64_t>(Diagnostics::kMaxHeld) ? Diagnostics::kMaxHeld - held : 0;
    // Locals, so that the byte stores need not reload them.
    std::size_t length = pieceLength;
    std::size_t shown = startLength;
    std::size_t inRun = illegalRun ? 1 : 0;
#if defined(__SSE2__)
    // When warnings are only counted, sixteen bytes at a time up to the
    // first byte that stops the bulk copy: the printable ones are copied,
    // the starts of illegal runs counted. A block with more runs than may
    // be counted is left to the loop below, which stops at the right one.
    if (!listing) {
      // Takes the first n bytes of the load at p, whose printable ones are
      // printableMask's bits; false, taking none, when their runs would be
      // more than may be counted.
      auto take = [&](unsigned printableMask, unsigned n) {
        const unsigned taken = n == 16 ? 0xFFFFu : (1u << n) - 1;
        const unsigned plainMask = printableMask & taken;
        const unsigned illegalMask = ~plainMask & taken;
        const unsigned starts = illegalMask & ~((illegalMask << 1) | static_cast<unsigned>(inRun));
        const std::int64_t startCount = kBitCount[starts & 0xFF] + kBitCount[starts >> 8];
        if (runs + startCount > room) return false;
        if (plainMask == taken) {
          // All printable, as in most comments: one copy (of the whole load).
          std::memcpy(piece + length, p, 16);
          length += n;
        } else {
          length += PackBytes(p, plainMask, piece + length);
        }
        if (length >= kCommentPiece) {
          // The same pieces as byte by byte: the bytes past a full piece
          // begin the next.
          pieceLength = kCommentPiece;
          flush();
          length -= kCommentPiece;
          std::memcpy(piece, piece + kCommentPiece, length);
        }
        runs += startCount;
        inRun = (illegalMask >> (n - 1)) & 1;
        return true;
      };
      while (end - p >= 16) {
        const CommentLoad load = ClassifyCommentLoad(p, open, close);
        const unsigned stopMask = load.stops;
        const unsigned printableMask = load.printable;
        if (stopMask != 0) {
          // The bytes before the stop, then the byte-by-byte path.
          const auto n = static_cast<unsigned>(std::countr_zero(stopMask));
          if (n != 0 && take(printableMask, n)) p += n;
          break;
        }
        // A whole load: where the next starts does not wait on its bytes.
        if (!take(printableMask, 16)) break;
        p += 16;
      }
    }
#endif
    while (p != end) {
      const unsigned char b = *p;
      const auto k = static_cast<std::size_t>(classes[b]);
      if (k == static_cast<std::size_t>(CommentByte::kStop)) break;
      // Arithmetic, not branches: the classes of such bytes follow no pattern.
      const std::size_t plain = k & 1;
      const std::size_t illegal = k >> 1;
      const std::size_t starts = illegal & (inRun ^ 1);
      if (starts != 0 && runs == room) break;
      piece[length] = static_cast<char>(b);
      length += plain;
      // (Its first bytes are kept for the warning only when it is built.)
      start[shown] = static_cast<char>(b);
      shown += plain & static_cast<std::size_t>(listing && shown + 1 < sizeof start);
      runs += static_cast<std::int64_t>(starts);
      inRun = illegal;
      ++p;
      if (length == kCommentPiece) {
        pieceLength = length;
        flush();
        length = 0;
      }
    }
    pieceLength = length;
    startLength = shown;
    illegalRun = inRun != 0;
    for (; runs > 0; --runs) diagnostics->Count(IssueSeverity::kWarning);
    input->next = p;
    if (!Next(&c)) break;
    // (The byte is nearly always one that stopped the bulk copy: asked
    // first, that is a branch the processor predicts.)
    if (classes[c] == CommentByte::kIllegal && illegalRun) continue;  // the run goes on
    illegalRun = false;
    // Its first bytes are kept for the warning only when it is built.
    if (listing && c >= 0x20 && c < 0x7F && startLength + 1 < sizeof start) {
      start[startLength++] = static_cast<char>(c);
    }
    if (c == open) {
      Warn(Here(), open == '[' ? "nested '['" : "nested '{'", std::string_view(start, 1));
      ++depth;
      add(c);
    } else if (c == close) {
      if (--depth == 0) {
        if (open == '[') add(']');
        flush();
        layout->CommentEnd(true);
        inComment = false;
        return;
      }
      add(c);
    } else if (IsLineEnd(c)) {
      flush();
      const std::string_view eol = ReadEol(c);
      unsigned char next;
      if (!Peek(&next) || IsLineEnd(next)) {
        // A comment ends with its block at the latest.
        unclosed();
        EndPassages();
        layout->CommentLineEnd(eol);
        return;
      }
      layout->CommentLineEnd(eol);
    } else if (c == '\t') {
      Warn(Here(), "tab taken as a space", "\t");
      add(' ');
    } else if (c < 0x20 || c >= 0x7F) {
      DropIllegal(c);
    } else {
      add(c);
    }
    if (diagnostics->Held() > Diagnostics::kMaxHeld) break;
  }
  unclosed();
}

void DocumentReader::Marker() {
  const Opener at = Here();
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
      Warn(Here(), std::string("unmatched '") + text + "'", text);
    } else {
      diagnostics->Count(IssueSeverity::kWarning);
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
  layout->Mark(slashOpen ? U"\u0F3C" : U"\u0F3D");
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
