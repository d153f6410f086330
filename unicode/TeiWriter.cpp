// TEI P5: the header, the markup of the ACIP conventions, and the repairs
// that keep elements nested whatever the input's marks do.
#include "unicode/TeiWriter.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

#include "unicode/CodePoints.h"
#include "unicode/FolioMarker.h"
#include "unicode/MarkupEscape.h"
#include "unicode/Syllable.h"

namespace {

constexpr std::string_view kBodyStart =
    "<text>\n<body xml:lang=\"bo\">\n<p xml:space=\"preserve\">";
constexpr std::string_view kTail = "</p>\n</body>\n</text>\n</TEI>\n";
constexpr std::size_t kDigestLength = 64;  // SHA-256 in hex

// The three bytes of the UTF-8 of c, a code point of the Tibetan block.
struct Utf8Of {
  explicit constexpr Utf8Of(char32_t c)
      : bytes{static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
              static_cast<char>(0x80 | (c & 0x3F))} {}
  constexpr bool operator==(std::string_view text) const {
    return text == std::string_view(bytes, 3);
  }
  char bytes[3];
};

// The tshegs after a syllable.
constexpr Utf8Of kTshegUtf8(kTsheg);
constexpr Utf8Of kNonBreakingTshegUtf8(kNonBreakingTsheg);

// True when the three bytes at p are the UTF-8 of a letter, subjoined
// letter, vowel sign or mark of U+0F40-U+0FBC: what a syllable's stacks
// are made of.
bool IsStackByte(const char* p) {
  const auto b0 = static_cast<unsigned char>(p[0]);
  const auto b1 = static_cast<unsigned char>(p[1]);
  const auto b2 = static_cast<unsigned char>(p[2]);
  if (b0 != 0xE0 || (b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) return false;
  const char32_t c = (static_cast<char32_t>(b1 & 0x3F) << 6) | (b2 & 0x3F);
  return c >= kFirstLetter && c <= kLastSubjoined;
}

// The length of the UTF-8 sequence at the start of bytes that is a
// character XML 1.0 allows; 0 when it is none.
std::size_t XmlCharLength(std::string_view bytes) {
  const auto c = static_cast<unsigned char>(bytes[0]);
  if (c < 0x80) return c >= 0x20 || c == '\t' || c == '\n' || c == '\r' ? 1 : 0;
  std::size_t n = 0;
  char32_t cp = 0;
  if (c >= 0xC2 && c < 0xE0) {
    n = 2;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c < 0xF0) {
    n = 3;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c < 0xF5) {
    n = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  if (bytes.size() < n) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000) || cp == 0xFFFE ||
      cp == 0xFFFF) {
    return 0;
  }
  return n;
}

// Appends bytes as XML text: what is no character XML allows (control bytes,
// broken UTF-8) as U+FFFD.
void AppendXmlText(std::string_view bytes, OutputBuffer& out) {
  while (!bytes.empty()) {
    const std::size_t plain = PlainMarkupRun(bytes);
    out.Append(bytes.substr(0, plain));
    bytes.remove_prefix(plain);
    if (bytes.empty()) break;
    const std::size_t n = XmlCharLength(bytes);
    if (n == 0) {
      out.Append("\xEF\xBF\xBD");
      bytes.remove_prefix(1);
      continue;
    }
    const std::string_view entity = MarkupEntity(static_cast<unsigned char>(bytes[0]));
    out.Append(entity.empty() ? bytes.substr(0, n) : entity);
    bytes.remove_prefix(n);
  }
}

// The fields of a carried state, one after another: a number and a space,
// a text after its length.
void PutNumber(std::string* to, std::int64_t n) {
  *to += std::to_string(n);
  *to += ' ';
}

void PutText(std::string* to, std::string_view text) {
  PutNumber(to, static_cast<std::int64_t>(text.size()));
  *to += text;
}

std::int64_t TakeNumber(std::string_view* from) {
  const std::size_t space = from->find(' ');
  const std::int64_t n = std::stoll(std::string(from->substr(0, space)));
  from->remove_prefix(space + 1);
  return n;
}

std::string_view TakeText(std::string_view* from) {
  const auto n = static_cast<std::size_t>(TakeNumber(from));
  const std::string_view text = from->substr(0, n);
  from->remove_prefix(n);
  return text;
}

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// The folio marker the reader would read at at in text, or empty.
std::string MarkerAt(std::string_view text, std::size_t at) {
  constexpr std::size_t kMostDigits = 8;  // of a page, as the reader reads it
  std::size_t i = at + 1;
  while (i < text.size() && i - at - 1 < kMostDigits && IsAsciiDigit(text[i])) ++i;
  if (i == at + 1 || i >= text.size() || (text[i] != 'A' && text[i] != 'B')) return {};
  ++i;
  std::size_t end = i;
  if (i + 1 < text.size() && text[i] == '.' && IsAsciiDigit(text[i + 1])) {
    end = i + 1;
    while (end < text.size() && end - at < 2 * kMostDigits + 3 && IsAsciiDigit(text[end])) ++end;
  }
  return std::string(text.substr(at, end - at));
}

}  // namespace

std::string TeiWriter::CarriedState() const {
  std::string state;
  PutNumber(&state, pendingLineBreak);
  // Two or more line ends in a row act alike.
  PutNumber(&state, std::min(lineEnds, 2));
  PutNumber(&state, out.Appended() == lineEndAt);
  PutNumber(&state, out.Appended() - textStart);
  PutNumber(&state, wantedCount);
  for (int i = 0; i < wantedCount; ++i) PutNumber(&state, static_cast<int>(wanted[i]));
  PutNumber(&state, openCount);
  for (int i = 0; i < openCount; ++i) PutNumber(&state, static_cast<int>(open[i]));
  // A comment's fields are set afresh at its start: outside one they say
  // nothing.
  const bool inComment = comment != CommentState::kNone;
  PutNumber(&state, static_cast<int>(comment));
  PutNumber(&state, inComment ? bracket : 0);
  PutNumber(&state, inComment && skipBracket);
  PutNumber(&state, inComment ? heldBack : 0);
  PutNumber(&state, tibetanAsIs);
  PutText(&state, inComment ? std::string_view(head) : std::string_view());
  PutText(&state, page);
  PutText(&state, folios.Last());
  return state;
}

void TeiWriter::CarryOn(std::string_view state) {
  pendingLineBreak = TakeNumber(&state) != 0;
  lineEnds = static_cast<int>(TakeNumber(&state));
  lineEndAt = TakeNumber(&state) != 0 ? out.Appended() : -1;
  // The text since the last markup is not carried: a reading cannot reach
  // back past a line end, which is markup.
  if (TakeNumber(&state) != 0) {
    throw std::logic_error("TEI writer carried on with text not ended by markup");
  }
  textStart = out.Appended();
  wantedCount = static_cast<int>(TakeNumber(&state));
  for (int i = 0; i < wantedCount; ++i) wanted[i] = static_cast<Passage>(TakeNumber(&state));
  openCount = static_cast<int>(TakeNumber(&state));
  for (int i = 0; i < openCount; ++i) open[i] = static_cast<Passage>(TakeNumber(&state));
  comment = static_cast<CommentState>(TakeNumber(&state));
  bracket = static_cast<char>(TakeNumber(&state));
  skipBracket = TakeNumber(&state) != 0;
  heldBack = static_cast<char>(TakeNumber(&state));
  tibetanAsIs = TakeNumber(&state) != 0;
  head.assign(TakeText(&state));
  page.assign(TakeText(&state));
  folios.StartAfter(TakeText(&state));
}

std::optional<std::string> TeiWriter::GuessedState(std::string_view before, bool whole) const {
  // Text came before, then a blank line: a line break waits, nothing is
  // open. The last folio marker is the last '@' that reads as one.
  std::string marker;
  for (std::size_t at = before.rfind('@'); at != std::string_view::npos && marker.empty();
       at = at == 0 ? std::string_view::npos : before.rfind('@', at - 1)) {
    marker = MarkerAt(before, at);
  }
  if (marker.empty() && !whole) return std::nullopt;
  std::string n;
  if (const std::optional<FolioMarker> m = ReadFolioMarker(marker)) {
    n.assign(m->page);
    n += static_cast<char>(m->side - 'A' + 'a');
  }
  std::string state;
  PutNumber(&state, 1);  // a line break waits
  PutNumber(&state, 2);  // after a blank line
  PutNumber(&state, 1);  // at its end
  PutNumber(&state, 0);  // no text since markup
  PutNumber(&state, 0);  // no passage wanted
  PutNumber(&state, 0);  // nor open
  PutNumber(&state, static_cast<int>(CommentState::kNone));
  PutNumber(&state, 0);
  PutNumber(&state, 0);
  PutNumber(&state, 0);
  PutNumber(&state, 0);  // Tibetan not as it is: the line break first
  PutText(&state, "");
  PutText(&state, n);
  FolioOrder order;
  order.StartAfter(marker);
  PutText(&state, order.Last());
  return state;
}

void TeiWriter::Begin() {
  out.Append(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">\n"
      "<teiHeader>\n<fileDesc>\n<titleStmt>\n<title>");
  AppendXmlText(header.title, out);
  out.Append("</title>\n</titleStmt>\n<publicationStmt>\n<p>Converted from ACIP by ");
  AppendXmlText(header.generator, out);
  out.Append(".</p>\n</publicationStmt>\n<sourceDesc>\n<bibl>ACIP file <name type=\"file\">");
  AppendXmlText(header.source, out);
  out.Append("</name>, SHA-256 <idno type=\"SHA-256\">");
  if (lateDigest) {
    digestAt = out.Appended();
    out.Append(std::string(kDigestLength, '0'));
  } else {
    AppendXmlText(header.sha256, out);
  }
  out.Append("</idno></bibl>\n</sourceDesc>\n</fileDesc>\n</teiHeader>\n");
  Put(kBodyStart);
  lineEndAt = textStart;
}

void TeiWriter::Encode(std::u32string_view text, std::string* encoded) const {
  // Tibetan and spaces need no escape; anything else is escaped all the same.
  std::u32string scratch;
  for (char32_t c : WithoutDottedCircles(text, &scratch)) {
    const std::string_view entity = MarkupEntity(c);
    if (!entity.empty()) {
      *encoded += entity;
      continue;
    }
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') c = 0xFFFD;
    AppendUtf8(std::u32string_view(&c, 1), encoded);
  }
}

void TeiWriter::AppendEscaped(std::string_view text) {
  // Latin reaches the writer as printable ASCII; anything else is replaced
  // all the same.
  AppendXmlText(text, out);
}

bool TeiWriter::Nested() const {
  if (openCount != wantedCount) return false;
  for (int i = 0; i < openCount; ++i) {
    if (open[i] != wanted[i]) return false;
  }
  return true;
}

void TeiWriter::CloseUnwanted() {
  int keep = 0;
  while (keep < openCount && keep < wantedCount && open[keep] == wanted[keep]) ++keep;
  while (openCount > keep) {
    Put("</hi>");
    --openCount;
  }
}

void TeiWriter::BeforeText() {
  if (tibetanAsIs) return;
  CloseUnwanted();
  if (pendingLineBreak) {
    Put("<lb/>");
    pendingLineBreak = false;
  }
  while (openCount < wantedCount) {
    const Passage p = wanted[openCount];
    open[openCount++] = p;
    Put(p == Passage::kSmall ? "<hi rend=\"small\">" : "<hi rend=\"bold\">");
  }
  UpdateAsIs();
}

void TeiWriter::Mark(Passage passage, bool on, char mark) {
  int at = 0;
  while (at < wantedCount && wanted[at] != passage) ++at;
  if (on) {
    if (at == wantedCount) wanted[wantedCount++] = passage;
  } else if (at < wantedCount) {
    // A passage that ends inside another that started after it: the other
    // is closed with it and reopened. A passage that ends with its block
    // (mark 0) ends all the others too.
    if (at + 1 < wantedCount && mark != 0 && repairs != nullptr) {
      const char* other = passage == Passage::kSmall ? "bold" : "small";
      repairs->Repaired(std::string(other) + " passage closed and reopened to nest",
                        std::string_view(&mark, 1));
    }
    for (int i = at; i + 1 < wantedCount; ++i) wanted[i] = wanted[i + 1];
    --wantedCount;
  }
  UpdateAsIs();
}

void TeiWriter::Latin(LatinKind kind, std::string_view text) {
  if (comment != CommentState::kNone) {
    CommentText(text);
    return;
  }
  if (kind == LatinKind::kMarker && Marker(text)) return;
  tibetanAsIs = false;
  BeforeText();
  AppendEscaped(text);
  textStart = out.Appended();
}

// "@12A" and "@012A": a page break; "@12A.3": the page break if the side is
// another, then a line break. Any other '@' is Latin. A marker that repeats
// or goes back is warned of: the breaks would number the pages wrong.
bool TeiWriter::Marker(std::string_view text) {
  const std::optional<FolioMarker> marker = ReadFolioMarker(text);
  if (!marker) return false;
  const std::string_view fault = folios.Next(*marker);
  if (!fault.empty() && repairs != nullptr) repairs->Repaired(std::string(fault), text);
  std::string n(marker->page);
  n += static_cast<char>(marker->side - 'A' + 'a');
  CloseUnwanted();
  if (marker->line.empty() || n != page) {
    Put("<pb n=\"" + n + "\"/>");
    page = std::move(n);
  }
  if (!marker->line.empty()) {
    Put("<lb n=\"" + std::string(marker->line) + "\"/>");
    pendingLineBreak = false;
  }
  tibetanAsIs = false;  // the highlights that hold open before the next text
  return true;
}

void TeiWriter::LineEnd(std::string_view eol) {
  if (comment == CommentState::kHead) {
    head += eol;
    return;
  }
  if (comment == CommentState::kNote) {
    NoteText(eol);
    return;
  }
  const bool afterText = out.Appended() != lineEndAt;
  CloseUnwanted();
  Put(eol);
  lineEndAt = textStart;
  if (afterText) {
    lineEnds = 1;
  } else if (lineEnds > 0) {
    ++lineEnds;
  }
  if (lineEnds >= 2) pendingLineBreak = true;
  UpdateAsIs();
}

void TeiWriter::CommentStart(char open) {
  tibetanAsIs = false;
  BeforeText();
  comment = CommentState::kHead;
  bracket = open;
  skipBracket = open == '[';
  head.clear();
  heldBack = 0;
  tibetanAsIs = false;
}

void TeiWriter::CommentText(std::string_view text) {
  if (skipBracket && !text.empty()) {
    text.remove_prefix(1);
    skipBracket = false;
  }
  if (comment == CommentState::kNote) {
    NoteText(text);
    return;
  }
  head += text;
  if (head.size() <= kMaxHeld) return;
  // Too long for any of the short forms: a note, written as it comes.
  NoteTag(head);
  comment = CommentState::kNote;
  NoteText(std::string_view(head).substr(head[0] == '#' && bracket == '[' ? 1 : 0));
}

void TeiWriter::NoteTag(std::string_view content) {
  if (bracket != '[') {
    // Text in braces is Tibetan in ACIP letters, as the rest of the input.
    Put("<note xml:lang=\"" + std::string(kAcipLanguage) + "\">");
  } else if (!content.empty() && content[0] == '#') {
    Put("<note type=\"editorial\" xml:lang=\"en\">");
  } else if (content.size() > 1 && content[0] == '*') {
    // A reading that could not be set against the syllables it corrects.
    Put("<note type=\"correction\" subtype=\"unplaced\" xml:lang=\"" + std::string(kAcipLanguage) +
        "\">");
  } else {
    Put("<note xml:lang=\"en\">");
  }
}

void TeiWriter::NoteText(std::string_view text) {
  if (text.empty()) return;
  if (bracket != '[') {
    AppendEscaped(text);
    return;
  }
  // The last byte may be the comment's ']': it waits for what comes next.
  if (heldBack != 0) AppendEscaped(std::string_view(&heldBack, 1));
  AppendEscaped(text.substr(0, text.size() - 1));
  heldBack = text.back();
}

void TeiWriter::CommentEnd(bool closed) {
  if (comment == CommentState::kHead) {
    std::string_view content = head;
    if (closed && bracket == '[') {
      if (!content.empty() && content.back() == ']') content.remove_suffix(1);
      if (Special(content)) {
        comment = CommentState::kNone;
        UpdateAsIs();
        return;
      }
    }
    NoteTag(content);
    if (bracket == '[' && !content.empty() && content[0] == '#') content.remove_prefix(1);
    AppendEscaped(content);
  } else if (comment == CommentState::kNote && heldBack != 0 && !(closed && bracket == '[')) {
    AppendEscaped(std::string_view(&heldBack, 1));
  }
  Put("</note>");
  comment = CommentState::kNone;
  UpdateAsIs();
}

// The comments that say something of the text: an illegible syllable, a
// drawing, a blank page, a reading for the syllable before.
bool TeiWriter::Special(std::string_view content) {
  if (content == "?") {
    Put("<gap reason=\"illegible\" unit=\"syllable\" quantity=\"1\"/>");
  } else if (content == "DD") {
    Put("<figure/>");
  } else if (content == "BP") {
    Put("<gap reason=\"blank\"/>");
  } else if (content.size() > 1 && content[0] == '*') {
    return Correction(content.substr(1));
  } else {
    return false;
  }
  return true;
}

// "[*X?]" or "[*X]" right after syllables S, or after S and its tsheg: X
// (syllables, one space between them) in Tibetan as the correction of as
// many syllables S (their tshegs between them).
bool TeiWriter::Correction(std::string_view reading) {
  const bool doubtful = reading.back() == '?';
  if (doubtful) reading.remove_suffix(1);
  if (reading.empty() || reading.front() == ' ' || reading.back() == ' ') return false;
  std::u32string corrected;
  std::size_t syllables = 0;
  SyllableReader reader;  // readings are rare: one for each
  for (std::size_t i = 0; i < reading.size();) {
    std::size_t j = i;
    while (j < reading.size() && IsSyllableByte(static_cast<unsigned char>(reading[j]))) ++j;
    if (j == i || (j < reading.size() && reading[j] != ' ')) return false;
    if (!corrected.empty()) corrected += kTsheg;
    reader.Read(reading.substr(i, j - i), &corrected, nullptr);
    ++syllables;
    i = j + 1;
  }
  // S: the syllables at the end of the text since the last markup, before
  // the tsheg or space after them. Only the last bytes the buffer always
  // keeps can be taken back: an S that may begin before them is left alone,
  // and so are fewer syllables than the reading has; the reading is a note
  // then.
  const std::string_view tail = out.Tail();
  const auto since = static_cast<std::size_t>(out.Appended() - textStart);
  const std::size_t window = std::min(since, OutputBuffer::kTailKept);
  const std::string_view text = tail.substr(tail.size() - window);
  auto tshegBefore = [&](std::size_t at) {
    return at >= 3 && (kTshegUtf8 == text.substr(at - 3, 3) ||
                       kNonBreakingTshegUtf8 == text.substr(at - 3, 3));
  };
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  if (tshegBefore(end)) end -= 3;
  std::size_t start = end;
  for (std::size_t k = 0; k < syllables; ++k) {
    if (k > 0) {
      if (!tshegBefore(start)) return false;
      start -= 3;
    }
    const std::size_t syllableEnd = start;
    while (start >= 3 && IsStackByte(text.data() + start - 3)) start -= 3;
    if (start == syllableEnd) return false;
  }
  if (start < 3 && since > window) return false;
  scratch.assign(text.substr(start));
  const std::size_t taken = end - start;
  out.DropTail(text.size() - start);
  out.Append("<choice><orig>");
  out.Append(std::string_view(scratch).substr(0, taken));
  out.Append(doubtful ? "</orig><corr cert=\"low\">" : "</orig><corr>");
  std::string encoded;
  Encode(corrected, &encoded);
  out.Append(encoded);
  Put("</corr></choice>");
  out.Append(std::string_view(scratch).substr(taken));
  return true;
}

void TeiWriter::End() {
  if (comment != CommentState::kNone) CommentEnd(false);
  wantedCount = 0;
  CloseUnwanted();
  out.Append(kTail);
  out.Flush();
  if (lateDigest) {
    const std::string digest = lateDigest();
    if (digest.size() == kDigestLength) {
      sink->Seek(digestAt);
      sink->Append(digest.data(), static_cast<std::int64_t>(digest.size()));
    }
  }
}
