// Round trips compared line by line, the lines a first conversion warned
// about left out.
#include "tests/support/Directions.h"

#include <algorithm>
#include <set>

#include "tests/support/UnicodeFixture.h"
#include "tests/support/Utf8.h"

namespace {

// Appends each warning to a list the caller owns, which must outlive this host.
class Collect : public Host {
 public:
  explicit Collect(std::vector<Warning>* to) : to(to) {}
  void Warn(const Warning& w) override { to->push_back(w); }

 private:
  std::vector<Warning>* to;
};

// The lines of text as the readers count them: a line ends in LF, CR LF or
// a CR alone.
std::vector<std::string> Lines(const std::string& text) {
  // Starting with one line means there is one line more than there are line ends: "a\n" gives "a"
  // and an empty line, and an empty text gives one empty line.
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else {
      lines.back().push_back(c);
    }
  }
  return lines;
}

// Several warnings on a line leave one entry. The numbers are one-based, so callers look up index
// i as i + 1.
std::set<std::int64_t> WarnedLines(const std::vector<Warning>& warnings) {
  std::set<std::int64_t> lines;
  for (const Warning& w : warnings) lines.insert(w.line);
  return lines;
}

// The lines of a conversion into through that reported something. The
// ACIP writer keeps every line end and writes what it reports as a comment
// of code points; when a note it held across line ends turns out never to
// close, the warning names the line where that was found, a later one than
// the comment's, so the comment's line counts as reported too.
std::set<std::int64_t> ReportedLines(const Converted& there, Format through) {
  std::set<std::int64_t> lines = WarnedLines(there.warnings);
  if (through != Format::kAcip) return lines;
  const std::vector<std::string> written = Lines(there.output);
  for (std::size_t i = 0; i < written.size(); ++i) {
    if (written[i].find("[#U+") != std::string::npos)
      lines.insert(static_cast<std::int64_t>(i + 1));
  }
  return lines;
}

// The syllables of a line of Unicode: runs between tshegs, shads and spaces.
std::vector<std::u32string> Syllables(const std::string& line) {
  // The last entry is the syllable being filled. A separator opens a new one only if that entry
  // holds something, so a run of separators adds no empty syllables, and an empty entry left at
  // the end is dropped. U+0F0C is not among the separators and stays inside its syllable.
  std::vector<std::u32string> syllables(1);
  for (char32_t c : DecodeUtf8(line)) {
    if (c == 0x0F0B || c == 0x0F0D || c == ' ') {
      if (!syllables.back().empty()) syllables.emplace_back();
    } else {
      syllables.back().push_back(c);
    }
  }
  if (syllables.back().empty()) syllables.pop_back();
  return syllables;
}

struct Uint32Random {
  // The whole sequence follows from this seed, so a failing text can be made again from its
  // number.
  std::uint32_t state;
  std::uint32_t Next() {
    state = state * 1664525u + 1013904223u;
    // The low bits of such a generator repeat quickly (the lowest just alternates), so they are
    // dropped before callers take a small remainder.
    return state >> 8;
  }
  template <typename T, std::size_t kN>
  const T& Pick(const T (&items)[kN]) {
    return items[Next() % kN];
  }
};

}  // namespace

std::string FirstDifference(const std::string& a, const std::string& b) {
  if (a == b) return "";
  const std::vector<std::string> x = Lines(a);
  const std::vector<std::string> y = Lines(b);
  for (std::size_t i = 0; i < x.size() || i < y.size(); ++i) {
    // A line that one side lacks is compared as empty. The reference keeps the temporary string
    // alive for the rest of the round.
    const std::string& l = i < x.size() ? x[i] : std::string();
    const std::string& r = i < y.size() ? y[i] : std::string();
    if (l == r) continue;
    // The first syllable that differs, as code points.
    const std::vector<std::u32string> sl = Syllables(l);
    const std::vector<std::u32string> sr = Syllables(r);
    for (std::size_t k = 0; k < sl.size() || k < sr.size(); ++k) {
      const std::u32string none;
      const std::u32string& p = k < sl.size() ? sl[k] : none;
      const std::u32string& q = k < sr.size() ? sr[k] : none;
      if (p != q) {
        return "line " + std::to_string(i + 1) + ", syllable " + std::to_string(k + 1) + ": " +
               Shown(p) + " / " + Shown(q);
      }
    }
    // Both lines split into equal syllables, so the difference lies in the tshegs, shads or spaces
    // between them.
    return "line " + std::to_string(i + 1) + ": the same syllables, other marks";
  }
  // Also reached when one text just has more empty lines at its end: "a" and "a\n" differ, but the
  // missing second line compares as empty.
  return "the same lines, other line ends";
}

Converted ConvertIn(std::string_view text, InputFormat from, Format to) {
  Converted c;
  // The host writes straight into c.warnings, so c has to exist before it and the list fills while
  // ConvertString runs.
  Collect host(&c.warnings);
  ConvertOptions options;
  options.from = from;
  options.format = to;
  // The round-trip checks leave out lines by their warnings' line numbers, so these have to be
  // filled in.
  options.locateWarnings = true;
  options.notes = true;
  options.inputName = "in";
  c.output = ConvertString(text, options, &host);
  return c;
}

std::string GeneratedAcip(std::uint32_t seed, int count) {
  // Entries listed more than once are picked more often: three of these eight are empty, so many
  // syllables have no prefix.
  static const char* const kPrefixes[] = {"", "", "", "G", "D", "B", "M", "'"};
  static const char* const kHeads[] = {"", "", "", "R", "L", "S"};
  static const char* const kRoots[] = {"K",  "KH", "G",  "NG", "C",  "CH", "J", "NY", "T",
                                       "TH", "D",  "N",  "P",  "PH", "B",  "M", "TZ", "TS",
                                       "DZ", "W",  "ZH", "Z",  "'",  "Y",  "R", "L",  "SH",
                                       "S",  "H",  "A",  "t",  "th", "d",  "n", "sh", "Ksh"};
  static const char* const kSubs[] = {"", "", "", "Y", "R", "L", "V", "+W", "+YA+K"};
  static const char* const kVowels[] = {"A",  "A",  "I",  "U", "E",  "O",  "'A",  "'I",
                                        "'U", "EE", "OO", "i", "Am", "A:", "'Am", "Ri"};
  static const char* const kEndings[] = {"",   "",   "",   "G",   "NG",  "D",    "N",   "B",
                                         "M",  "'",  "R",  "L",   "S",   "GS",   "NGS", "BS",
                                         "MS", "'I", "'O", "'AM", "DMA", "+DHA", "o",   "\\"};
  // A blank line between lines keeps them apart in the Unicode.
  static const char* const kAfter[] = {" ", " ", " ", " ", ",", ", ,", ". ", " ", "\n\n"};
  Uint32Random random{seed};
  std::string text;
  for (int i = 0; i < count; ++i) {
    // Each part is picked on its own, without regard to the others. The order of the picks and the
    // table sizes fix the text of a seed, so changing either changes every generated text.
    text += random.Pick(kPrefixes);
    text += random.Pick(kHeads);
    text += random.Pick(kRoots);
    text += random.Pick(kSubs);
    text += random.Pick(kVowels);
    text += random.Pick(kEndings);
    text += random.Pick(kAfter);
  }
  return text;
}

std::string GeneratedUnicode(std::uint32_t seed, int count) {
  static const char32_t kSigns[] = {0x0F71, 0x0F72, 0x0F74, 0x0F7A, 0x0F7B, 0x0F7C, 0x0F7D,
                                    0x0F80, 0x0F7E, 0x0F7F, 0x0F82, 0x0F83, 0x0F37, 0x0F39};
  static const char32_t kBetween[] = {0,      0,      0,      0x0F0B, 0x0F0B, 0x0F0B,
                                      0x0F0D, 0x0F0C, 0x0F20, ' ',    '\n',   'a'};
  Uint32Random random{seed};
  std::u32string text;
  for (int i = 0; i < count; ++i) {
    // The remainder runs from 0 to 0x2C, giving U+0F40 to U+0F6C. U+0F48 is unassigned in that
    // range and is replaced, as is U+0F98 among the subjoined letters below.
    char32_t base = 0x0F40 + random.Next() % 0x2D;
    if (base == 0x0F48) base = 0x0F40;
    text.push_back(base);
    // The draw is 0 to 3 and the loop stops at 1, so 0 and 1 add no subjoined letter, 2 adds one
    // and 3 adds two.
    for (std::uint32_t s = random.Next() % 4; s > 1; --s) {
      char32_t sub = 0x0F90 + random.Next() % 0x2D;
      if (sub == 0x0F98) sub = 0x0FB1;
      text.push_back(sub);
    }
    for (std::uint32_t s = random.Next() % 3; s > 0; --s) text.push_back(random.Pick(kSigns));
    // Zero stands for nothing between two stacks, which three of the twelve entries give.
    if (const char32_t c = random.Pick(kBetween); c != 0) text.push_back(c);
  }
  std::string bytes;
  for (char32_t c : text) {
    if (c < 0x80) {
      bytes.push_back(static_cast<char>(c));
    } else {
      // Three-byte UTF-8, which suits U+0800 to U+FFFF: U+0F40 becomes E0 BD 80. Everything
      // generated is either ASCII or in the Tibetan block, so no other length is needed; a new
      // table entry outside these would need one.
      bytes.push_back(static_cast<char>(0xE0 | (c >> 12)));
      bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return bytes;
}

// Converts the text to through and back, then compares it line by line with a direct reading of
// the input. Unlike RoundTripFault it goes on after a difference, because it measures how much
// survives.
RoundTripCount CountRoundTrip(const std::string& unicode, Format through) {
  RoundTripCount count;
  const Converted there = ConvertIn(unicode, InputFormat::kUnicode, through);
  // Every format but ACIP is read back as EWTS, so through has to be one of these two.
  const InputFormat back = through == Format::kAcip ? InputFormat::kAcip : InputFormat::kEwts;
  const Converted again = ConvertIn(there.output, back, Format::kText);
  // The same reading of the input, as the writers give it.
  const Converted first = ConvertIn(unicode, InputFormat::kUnicode, Format::kText);
  const std::vector<std::string> before = Lines(first.output);
  const std::vector<std::string> after = Lines(again.output);
  const std::set<std::int64_t> warned = ReportedLines(there, through);
  count.lines = static_cast<std::int64_t>(before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (warned.count(static_cast<std::int64_t>(i + 1)) != 0) continue;
    ++count.quiet;
    // A line lost on the way back counts as empty, so it lowers the figures instead of ending the
    // count.
    const std::string& other = i < after.size() ? after[i] : std::string();
    if (before[i] == other) ++count.same;
    const std::vector<std::u32string> a = Syllables(before[i]);
    const std::vector<std::u32string> b = Syllables(other);
    count.syllables += static_cast<std::int64_t>(a.size());
    for (std::size_t k = 0; k < a.size(); ++k) {
      // Syllables are matched by position: one extra syllable at the start of a line shifts the
      // rest, and they count as changed unless neighbours happen to be equal.
      if (k < b.size() && a[k] == b[k]) ++count.sameSyllables;
    }
  }
  return count;
}

std::string RoundTripFault(const std::string& unicode) {
  // The reference is the input as the text writer gives it, not its raw bytes, so spellings the
  // reader unifies do not count as differences.
  const Converted first = ConvertIn(unicode, InputFormat::kUnicode, Format::kText);
  const std::vector<std::string> before = Lines(first.output);
  for (Format through : {Format::kEwts, Format::kAcip}) {
    const Converted there = ConvertIn(unicode, InputFormat::kUnicode, through);
    const InputFormat back = through == Format::kAcip ? InputFormat::kAcip : InputFormat::kEwts;
    const Converted again = ConvertIn(there.output, back, Format::kText);
    const std::vector<std::string> after = Lines(again.output);
    const std::set<std::int64_t> warned = ReportedLines(there, through);
    // Tested before the loop, which indexes both lists with the same i.
    if (after.size() != before.size()) {
      return std::string(InfoOf(through).name) + ": " + std::to_string(before.size()) +
             " lines became " + std::to_string(after.size());
    }
    for (std::size_t i = 0; i < before.size(); ++i) {
      if (warned.count(static_cast<std::int64_t>(i + 1)) == 0 && before[i] != after[i]) {
        return std::string(InfoOf(through).name) + ": " + FirstDifference(before[i], after[i]);
      }
    }
    if (through == Format::kEwts) {
      // The EWTS written reads as the Unicode it came from, however spelled:
      // written again and read again, it is the same.
      const Converted ewtsAgain = ConvertIn(there.output, InputFormat::kEwts, Format::kEwts);
      const Converted twice = ConvertIn(ewtsAgain.output, InputFormat::kEwts, Format::kText);
      // Compares the whole outputs, including lines the first conversion warned about: what was
      // written in EWTS must keep its reading even there.
      if (twice.output != again.output) return "ewts: written again, the reading changed";
    }
  }
  return "";
}

std::string FirstLines(const std::string& text) {
  constexpr std::size_t kMostChecked = 16 * 1024;
  if (text.size() <= kMostChecked) return text;
  // Cuts just after the last line end at or before offset 16384, so no line is left in part. If
  // there is none, the result is empty; a text of at most 16384 bytes comes back whole.
  const std::size_t end = text.find_last_of("\r\n", kMostChecked);
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

std::string WarningsFault(const std::vector<Warning>& warnings, std::string_view mayComeLate) {
  // Starts below zero so that a first warning at offset 0 is in order. Equal offsets pass as well.
  std::int64_t last = -1;
  for (const Warning& w : warnings) {
    // (Input in UTF-16 is read as its UTF-8: offsets may pass its size.)
    if (w.offset < 0 || w.line < 1 || w.column < 1) return "a warning outside the input: " + w.what;
    if (w.offset < last && (mayComeLate.empty() || w.what != mayComeLate)) {
      return "warnings out of order: " + w.what;
    }
    // A late warning also moves this back, so those after it are measured from its offset: 10, a
    // late 4, then 6 passes.
    last = w.offset;
  }
  return "";
}

// Makes the glyph document twice, straight from text and by way of its ACIP, and takes the second
// as the reference. The warnings about clusters in no table are then paired by index, and each
// spot in text is checked against its own line and column.
std::string GlyphSpotsFault(const std::string& text, InputFormat from, int* clusters) {
  const Converted acip = ConvertIn(text, from, Format::kAcip);
  const Converted glyph = ConvertIn(text, from, Format::kLTibetanRtf);
  const Converted viaAcip = ConvertIn(acip.output, InputFormat::kAcip, Format::kLTibetanRtf);
  if (glyph.output != viaAcip.output) return "the glyph document is not that of the ACIP";
  const auto noTable = [](const std::vector<Warning>& all) {
    std::vector<Warning> found;
    for (const Warning& w : all) {
      if (w.what == kNoTableWhat) found.push_back(w);
    }
    return found;
  };
  const std::vector<Warning> spots = noTable(glyph.warnings);
  const std::vector<Warning> inAcip = noTable(viaAcip.warnings);
  if (spots.size() != inAcip.size()) return "not the clusters in no table of the ACIP";
  // Set before the spots are checked, so the caller has the count even when one of them fails.
  if (clusters != nullptr) *clusters = static_cast<int>(spots.size());
  // UTF-16 is read as its UTF-8, whose offsets are not those of the bytes.
  if (text.find('\0') != std::string::npos || text.starts_with("\xFF\xFE") ||
      text.starts_with("\xFE\xFF")) {
    return "";
  }
  std::int64_t line = 1;
  std::int64_t lineStart = 0;
  // Line, line start and scan position only move forward, so the text is gone through once for all
  // spots. This relies on the order check below.
  std::int64_t scanned = 0;
  std::int64_t last = -1;
  for (std::size_t i = 0; i < spots.size(); ++i) {
    const Warning& w = spots[i];
    const std::string at = " (cluster " + inAcip[i].text + ")";
    if (w.text != inAcip[i].text) return "another cluster than the ACIP's" + at;
    if (w.line == 0 && w.offset == 0 && w.length == 0) {
      // In no syllable's spelling: only a mark the glyph engine takes for
      // a cluster ('&'), or other text in a comment it reads otherwise.
      const std::string_view before =
          std::string_view(acip.output).substr(0, static_cast<std::size_t>(inAcip[i].offset));
      const std::size_t open = before.find_last_of("[{");
      const std::size_t close = before.find_last_of("]}");
      // Inside a comment when the last opening bracket comes after the last closing one, of either
      // kind, or when nothing has closed yet.
      const bool inComment =
          open != std::string_view::npos && (close == std::string_view::npos || close < open);
      const bool mark = std::none_of(w.text.begin(), w.text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
      });
      if (!inComment && !mark) return "a cluster of a syllable told at no spot" + at;
      // Leaves last and the scan untouched, so a cluster without a spot does not disturb the order
      // of the others.
      continue;
    }
    if (w.offset < last) return "clusters out of order" + at;
    last = w.offset;
    // Has to come before the view below, which would otherwise reach outside text.
    if (w.offset < 0 || w.length <= 0 ||
        w.offset + w.length > static_cast<std::int64_t>(text.size())) {
      return "a spot outside the input" + at;
    }
    const std::string_view syllable(text.data() + w.offset, static_cast<std::size_t>(w.length));
    if (syllable.find_first_of(" \r\n") != std::string_view::npos) {
      return "a spot of more than a syllable" + at;
    }
    for (; scanned < w.offset; ++scanned) {
      const char c = text[static_cast<std::size_t>(scanned)];
      const bool crlf = c == '\r' && static_cast<std::size_t>(scanned) + 1 < text.size() &&
                        text[static_cast<std::size_t>(scanned) + 1] == '\n';
      // Steps onto the LF so that the pair counts as one line end. This cannot carry the scan past
      // w.offset, because a spot that starts on a line end was turned away above.
      if (crlf) ++scanned;
      if (c == '\n' || c == '\r') {
        ++line;
        lineStart = scanned + 1;
      }
    }
    if (w.line != line || w.column != w.offset - lineStart + 1) return "a spot misplaced" + at;
  }
  return "";
}

// Compares the first Unicode with the one read from the ACIP written out of it. The given ACIP is
// not compared itself, as one reading can have several spellings.
std::string AcipRoundTripFault(const std::string& acip, int* checked) {
  const Converted first = ConvertIn(acip, InputFormat::kAcip, Format::kText);
  const Converted back = ConvertIn(first.output, InputFormat::kUnicode, Format::kAcip);
  const Converted second = ConvertIn(back.output, InputFormat::kAcip, Format::kText);
  // Lines of the ACIP are lines of the Unicode when blank lines part them.
  std::set<std::int64_t> warned = WarnedLines(back.warnings);
  for (const Warning& w : first.warnings) {
    // Notes from the first reading do not exclude a line, but anything reported when writing the
    // ACIP does.
    if (w.level == WarningLevel::kWarning) warned.insert(w.line);
  }
  const std::vector<std::string> a = Lines(first.output);
  const std::vector<std::string> b = Lines(second.output);
  if (a.size() != b.size()) {
    return std::to_string(a.size()) + " lines became " + std::to_string(b.size());
  }
  int compared = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (warned.count(static_cast<std::int64_t>(i + 1)) != 0) continue;
    ++compared;
    if (a[i] != b[i]) return "line " + std::to_string(i + 1) + ": " + FirstDifference(a[i], b[i]);
  }
  // Set only when all compared lines agree. It lets a caller notice a pass in which few or no
  // lines were left to compare.
  if (checked != nullptr) *checked = compared;
  return "";
}
