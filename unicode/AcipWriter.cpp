// ACIP document: spelled syllables, marks by the context the ACIP reader
// gives them in, Latin in comments, line ends the reader keeps as they are.
#include "unicode/AcipWriter.h"

#include "unicode/CodePoints.h"
#include "unicode/TibetanCodePoints.h"

namespace {

// A comment holding a space: the space a syllable would otherwise read as
// its tsheg.
constexpr std::string_view kSpace = "{ }";
// An empty comment: parts a syllable from the shad after it, so the reader
// adds nothing between them.
constexpr std::string_view kNothing = "{}";
// A Latin run longer than this is written in pieces.
constexpr std::size_t kMaxLatin = 4096;
constexpr int kMostHeldLineEnds = 64;
// The ang khang, which ACIP writes '/' both opening and closing: the writer
// tells them apart by these forms of its own.
constexpr std::string_view kAngKhangOpens = "\x01(";
constexpr std::string_view kAngKhangCloses = "\x01)";
// The yig mgo and its closing mark, each alone: ACIP writes them only
// together ('*', '#').
constexpr std::string_view kYigMgoAlone = "[#U+0F04]";
constexpr std::string_view kClosingAlone = "[#U+0F05]";
constexpr std::string_view kNoSpelling = "no ACIP spelling, kept as a comment of its code points";

// The ACIP of a mark that stands apart; empty for one it writes otherwise
// (the signs on a stack are the speller's).
std::string_view MarkSpelling(char32_t c) {
  if (c == ' ') return kSpace;
  if (c == kAngKhangOpen) return kAngKhangOpens;
  if (c == kAngKhangClose) return kAngKhangCloses;
  const TibetanMark* mark = MarkOf(c);
  if (mark == nullptr || mark->acip == 0 || mark->place == MarkPlace::kOnStack) return {};
  return std::string_view(&mark->acip, 1);
}

bool StartsSyllable(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '\'';
}

}  // namespace

AcipWriter::AcipWriter(Sink* sink) : DocumentWriter(sink) {
  // Every piece is looked at: what a mark becomes depends on what is around it.
  tibetanAsIs = false;
  latin.reserve(kMaxLatin + 64);
}

void AcipWriter::Encode(std::u32string_view text, std::string* encoded) const {
  if (text.size() == 1 && text[0] == kVirama) {
    // The virama the ACIP reader joins to the syllable before it.
    encoded->push_back('\\');
    return;
  }
  if (!text.empty() && IsSyllableCodePoint(text[0])) {
    speller.SpellSyllable(text, encoded);
    return;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == kYigMgo && i + 1 < text.size() && text[i + 1] == kYigMgoClosing) {
      // The yig mgo with one or two closing marks.
      const bool two = i + 2 < text.size() && text[i + 2] == kYigMgoClosing;
      encoded->push_back(two ? '#' : '*');
      i += two ? 2 : 1;
      continue;
    }
    if (c >= kDigitZero && c <= kDigitNine) {
      encoded->push_back(static_cast<char>('0' + (c - kDigitZero)));
      continue;
    }
    const std::string_view mark = MarkSpelling(c);
    if (!mark.empty()) {
      encoded->append(mark);
    } else if (IsSyllableCodePoint(c)) {
      speller.SpellSyllable(text.substr(i), encoded);
      return;
    } else {
      AppendCodePointComment(std::u32string_view(&c, 1), encoded);
    }
  }
}

void AcipWriter::WriteDot() {
  // A non-breaking tsheg that waited for a shad, which did not come.
  if (!dotAfterSyllable) return;
  out.Append('.');
  dotAfterSyllable = false;
  prev = Prev::kOther;
}

void AcipWriter::WriteCodePointComment(char32_t c) {
  std::string comment;
  AppendCodePointComment(std::u32string_view(&c, 1), &comment);
  Report(kNoSpelling, comment);
  out.Append(comment);
}

void AcipWriter::WriteYigMgo() {
  if (yigMgo == 0) return;
  if (yigMgo == 1) {
    Report(kNoSpelling, kYigMgoAlone);
    out.Append(kYigMgoAlone);
  } else {
    out.Append(yigMgo == 2 ? '*' : '#');
  }
  yigMgo = 0;
  prev = Prev::kOther;
}

void AcipWriter::WriteSyllable(std::string_view spelled) {
  if (prev == Prev::kSyllable) {
    // Two syllables with nothing between would read as one.
    out.Append(kNothing);
  }
  NoteSpot(spelled.size());
  out.Append(spelled);
  lastSyllable.assign(spelled);
  prev = Prev::kSyllable;
}

void AcipWriter::Tibetan(std::string_view encoded) {
  if (encoded.empty()) return;
  if (latinOpen && !inComment && encoded == kSpace) {
    // Spaces after Latin text belong to it.
    latin.push_back(' ');
    return;
  }
  if (encoded == kClosingAlone && yigMgo != 0) {
    if (++yigMgo == 3) WriteYigMgo();
    return;
  }
  // The reader holds kept line ends after a final GA or KA and its space,
  // as it holds the space: a shad after them takes that space for its own.
  const bool tshegBeforeLineEnds = prev == Prev::kTsheg && lineEndCount >= 2;
  Settle();  // a yig mgo that waits is written first
  if (encoded == kYigMgoAlone) {
    // A non-breaking tsheg that waited for a shad goes before it.
    WriteDot();
    yigMgo = 1;
    return;
  }
  if (encoded.find(kCodePointComment) != std::string_view::npos) Report(kNoSpelling, encoded);
  const bool dotWaits = dotAfterSyllable;
  dotAfterSyllable = false;
  if (encoded == ",") {
    const bool afterTsheg = prev == Prev::kTsheg || tshegBeforeLineEnds;
    const LastStack last = dotWaits || prev == Prev::kSyllable || afterTsheg
                               ? speller.LastStackOf(lastSyllable)
                               : LastStack::kOther;
    if (dotWaits) {
      // After a lone NGA the reader puts the non-breaking tsheg before a shad itself.
      if (last != LastStack::kNga) out.Append('.');
    } else if (prev == Prev::kSyllable && last == LastStack::kNga) {
      out.Append(kNothing);
    } else if (afterTsheg && last == LastStack::kGaOrKa) {
      // A space between a final GA or KA and its shad reads as a space.
      out.Append(kNothing);
    }
    out.Append(',');
    prev = Prev::kShad;
    return;
  }
  if (dotWaits) {
    out.Append('.');
    prev = Prev::kOther;
  }
  if (encoded == ".") {
    if (prev == Prev::kSyllable) {
      dotAfterSyllable = true;
      return;
    }
    out.Append('.');
    prev = Prev::kOther;
    return;
  }
  if (encoded == " ") {
    if (prev == Prev::kSyllable) {
      out.Append(' ');
      prev = Prev::kTsheg;
      return;
    }
    // A tsheg after anything but a syllable: ACIP reads a space there as a space.
    WriteCodePointComment(kTsheg);
    prev = Prev::kOther;
    return;
  }
  if (encoded == kAngKhangOpens || encoded == kAngKhangCloses) {
    // The reader takes a '/' for the opening one unless one is open.
    const bool opens = encoded == kAngKhangOpens;
    if (opens != angKhangOpen) {
      out.Append('/');
      angKhangOpen = opens;
    } else {
      WriteCodePointComment(opens ? kAngKhangOpen : kAngKhangClose);
    }
    prev = Prev::kOther;
    return;
  }
  if (encoded == kSpace) {
    if (prev == Prev::kSyllable) {
      out.Append(kSpace);
      prev = Prev::kOther;
    } else {
      out.Append(' ');
      prev = Prev::kSeparator;
    }
    return;
  }
  if (StartsSyllable(encoded[0])) {
    WriteSyllable(encoded);
    return;
  }
  // A syllable ACIP cannot spell: the comment of its code points.
  NoteSpot(encoded.size());
  out.Append(encoded);
  prev = Prev::kOther;
}

void AcipWriter::Latin(LatinKind kind, std::string_view text) {
  if (kind == LatinKind::kMarker && !inComment) {
    // A folio marker reads back as one.
    Settle();
    WriteDot();
    out.Append(text);
    prev = Prev::kOther;
    return;
  }
  if (!latinOpen) {
    Settle();
    WriteDot();
    latinOpen = true;
  }
  latin.append(text);
  if (latin.size() > kMaxLatin && !inComment) WriteLatin();
}

void AcipWriter::CommentStart(char open) {
  Settle();
  WriteDot();
  inComment = true;
  latinOpen = true;
  if (open == '{') latin.push_back('{');
}

void AcipWriter::CommentEnd(bool closed) {
  (void)closed;
  if (!latin.empty() && latin.front() == '{') latin.push_back('}');
  // Written as it came, brackets and all.
  out.Append(latin);
  latin.clear();
  latinOpen = false;
  inComment = false;
  prev = Prev::kOther;
}

void AcipWriter::WriteLatin() {
  // A bracketed piece with no bracket or brace inside reads back as it is,
  // brackets included; other text goes in braces, which the reader drops,
  // spaces between the pieces as they are. A bracket or brace of any other
  // kind cannot be written in either, nor a '*' that would open one.
  const std::string_view text = latin;
  bool open = false;
  auto close = [&] {
    if (open) out.Append('}');
    open = false;
  };
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '[') {
      const std::size_t end = text.find_first_of("[]{}", i + 1);
      if (end != std::string_view::npos && text[end] == ']') {
        close();
        out.Append(text.substr(i, end + 1 - i));
        i = end + 1;
        continue;
      }
    }
    // A '*' first in a comment would make the glyph engine read what
    // follows as Tibetan (a suggested reading).
    if (c == '[' || c == ']' || c == '{' || c == '}' || (c == '*' && !open)) {
      close();
      WriteCodePointComment(static_cast<unsigned char>(c));
      ++i;
      continue;
    }
    if (c == ' ' && !open) {
      out.Append(' ');
      ++i;
      continue;
    }
    if (!open) out.Append('{');
    open = true;
    out.Append(c);
    ++i;
  }
  close();
  latin.clear();
  prev = Prev::kOther;
}

void AcipWriter::Settle(bool atEnd) {
  if (inComment) return;
  if (latinOpen) {
    WriteLatin();
    latinOpen = false;
  }
  if (lineEndCount == 0) {
    WriteYigMgo();
    return;
  }
  WriteDot();
  // The reader keeps a line end before a blank line and at the end, but
  // gives a syllable before it its tsheg; any other line end it joins to
  // the next line. Inside a comment it keeps every one.
  if (prev != Prev::kSyllable && (lineEndCount >= 2 || atEnd)) {
    out.Append(lineEnds);
    angKhangOpen = false;  // a passage ends with its block
  } else {
    std::size_t start = 0;
    while (start < lineEnds.size()) {
      std::size_t length =
          lineEnds[start] == '\r' && start + 1 < lineEnds.size() && lineEnds[start + 1] == '\n' ? 2
                                                                                                : 1;
      out.Append('{');
      out.Append(std::string_view(lineEnds).substr(start, length));
      out.Append('}');
      start += length;
    }
  }
  lineEnds.clear();
  lineEndCount = 0;
  prev = Prev::kLineStart;
}

void AcipWriter::LineEnd(std::string_view eol) {
  if (inComment) {
    latin.append(eol);
    return;
  }
  WriteYigMgo();
  if (latinOpen) {
    // A bracketed note that goes on past the line end is kept whole: the
    // reader keeps a line end inside a comment as it is.
    // Not a blank line, which ends a comment.
    const std::size_t open = latin.rfind('[');
    if (open != std::string::npos && latin.find(']', open) == std::string::npos &&
        latin.size() < kMaxLatin && latin.back() != '\n' && latin.back() != '\r') {
      latin.append(eol);
      return;
    }
    WriteLatin();
    latinOpen = false;
  }
  lineEnds.append(eol);
  // Memory stays bounded: so many line ends in a row are kept ones.
  if (++lineEndCount >= kMostHeldLineEnds) Settle();
}

void AcipWriter::Mark(Passage, bool, char mark) {
  Settle();
  WriteDot();
  if (mark != 0) {
    out.Append(mark);
    prev = Prev::kOther;
  }
}

void AcipWriter::End() {
  Settle(true);
  if (dotAfterSyllable) out.Append('.');
  dotAfterSyllable = false;
  out.Flush();
}
