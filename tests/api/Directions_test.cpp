// Every input form into every writer: EWTS and Unicode Tibetan read into the
// reading ACIP gives, ACIP written back, the warnings of bad input, and the
// round trips between the three.
#include "tests/support/Directions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/Convert.h"
#include "api/Converter.h"
#include "api/InputSpots.h"
#include "tests/support/TempDir.h"
#include "tests/support/UnicodeFixture.h"
#include "tests/support/Utf8.h"

namespace {

std::string CodePoints(std::string_view text, InputFormat from) {
  return Shown(DecodeUtf8(ConvertIn(text, from, Format::kText).output));
}

// The examples of the sheet of the reverse directions, and the sheet of
// EWTS read backwards: input, its code points, its ACIP and EWTS ("" where
// the row gives none).
TEST(DirectionsTest, ExamplesReadAndWriteAsTheSheetsSay) {
  static const struct {
    InputFormat from;
    const char* input;
    const char* codePoints;
    const char* acip;
    const char* ewts;
  } kRows[] = {
      {InputFormat::kEwts, "bsgrubs", "0F56 0F66 0F92 0FB2 0F74 0F56 0F66", "BSGRUBS", "bsgrubs"},
      {InputFormat::kEwts, "g.yang", "0F42 0F61 0F44", "G-YANG", "g.yang"},
      {InputFormat::kEwts, "dang dag bdag dga'",
       "0F51 0F44 0F0B 0F51 0F42 0F0B 0F56 0F51 0F42 0F0B 0F51 0F42 0F60", "DANG DAG BDAG DGA'",
       "dang dag bdag dga'"},
      {InputFormat::kAcip, "PHAt\\; DANG,", "0F55 0F4A 0F84 0F11 0020 0F51 0F44 0F0C 0F0D",
       "PHAt\\; DANG,", "phaT?|_dang*/"},
      {InputFormat::kEwts, "gyang", "0F42 0FB1 0F44", "GYANG", "gyang"},
      {InputFormat::kEwts, "pad+ma", "0F54 0F51 0FA8", "PADMA", "pad+ma"},
      {InputFormat::kEwts, "Bkra shis", "0F56 0F40 0FB2 0F0B 0F64 0F72 0F66", "BKRA SHIS",
       "bkra shis"},
      {InputFormat::kUnicode, "\u0F43\u0F72", "0F42 0FB7 0F72", "GHI", "g+hi"},
      {InputFormat::kUnicode, "\u0F40\u0F74\u0F71", "0F40 0F71 0F74", "K'U", "kU"},
      {InputFormat::kUnicode, "\u0F72", "0F72", "[#U+0F72]", "\\u0f72"},
      {InputFormat::kUnicode, "\u0F51\u0FB0\u0FA1\u0F74", "0F51 0FB0 0FA1 0F74", "D'DU", ""},
      {InputFormat::kUnicode, "\u0F40\u0F0D\u0F0E", "0F40 0F0D 0F0E", "", "ka/\\u0f0e"},
      {InputFormat::kEwts, "ka/\\u0f0e", "0F40 0F0D 0F0E", "", "ka/\\u0f0e"},
      {InputFormat::kEwts, "'gyur", "0F60 0F42 0FB1 0F74 0F62", "'GYUR", "'gyur"},
      {InputFormat::kEwts, "dmigs", "0F51 0F58 0F72 0F42 0F66", "DMIGS", "dmigs"},
      {InputFormat::kEwts, "mkha'", "0F58 0F41 0F60", "MKHA'", "mkha'"},
      {InputFormat::kEwts, "sat+t+wa", "0F66 0F4F 0F9F 0FAD", "SATTVA", "sat+t+wa"},
      {InputFormat::kEwts, "lang+ka", "0F63 0F44 0F90", "", "lang+ka"},
      {InputFormat::kEwts, "pradz+nyA", "0F54 0FB2 0F5B 0F99 0F71", "PRADZNY'A", "pradz+nyA"},
      {InputFormat::kEwts, "bud+d+ha", "0F56 0F74 0F51 0FA1 0FB7", "", "bud+d+ha"},
      {InputFormat::kEwts, "b+hag+sa", "0F56 0FB7 0F42 0FB6", "", "b+hag+sa"},
      {InputFormat::kEwts, "badzra", "0F56 0F5B 0FB2", "BADZRA", ""},
      {InputFormat::kEwts, "kar.ya", "0F40 0F62 0F61", "", ""},
      {InputFormat::kEwts, "karya", "0F40 0F62 0FB1", "", ""},
      {InputFormat::kEwts, "ma.i", "0F58 0F68 0F72", "", "ma.i"},
      {InputFormat::kEwts, "mai", "0F58 0F7B", "", ""},
      {InputFormat::kEwts, "pa'i de'u ba'am",
       "0F54 0F60 0F72 0F0B 0F51 0F7A 0F60 0F74 0F0B 0F56 0F60 0F58", "PA'I DE'U BA'AM",
       "pa'i de'u ba'am"},
      {InputFormat::kEwts, "i oM A -i",
       "0F68 0F72 0F0B 0F68 0F7C 0F7E 0F0B 0F68 0F71 0F0B 0F68 0F80", "AI AOm A'A Ai", "i oM A -i"},
      {InputFormat::kEwts, "kA+e kr-I", "0F40 0F71 0F7A 0F0B 0F40 0FB2 0F71 0F80", "", ""},
      {InputFormat::kEwts, "huM hriH phaT? ltadX",
       "0F67 0F74 0F7E 0F0B 0F67 0FB2 0F72 0F7F 0F0B 0F55 0F4A 0F84 0F0B 0F63 0F9F 0F51 0F37",
       "HUm HRI: PHAt\\ LTADo", "huM hriH phaT? ltadX"},
      {InputFormat::kEwts, "hU~M` ka~M", "0F67 0F71 0F74 0F82 0F0B 0F40 0F83", "", ""},
      {InputFormat::kEwts, "R+Wa kaR+Ya k+Sha kSha gha",
       "0F6A 0FBA 0F0B 0F40 0F6A 0FBB 0F0B 0F40 0FB5 0F0B 0F40 0FB5 0F0B 0F42 0FB7", "", ""},
      {InputFormat::kEwts, "ka/_/kha", "0F40 0F0D 0020 0F0D 0F41", "KA, ,KHA", "ka/_/kha"},
      {InputFormat::kEwts, "ka// dang*/ zhig_/",
       "0F40 0F0E 0F0B 0F51 0F44 0F0C 0F0D 0F0B 0F5E 0F72 0F42 0020 0F0D", "", ""},
      {InputFormat::kEwts, "@# @## | ! ka; ka: (ka) 1234",
       "0F04 0F05 0F0B 0F04 0F05 0F05 0F0B 0F11 0F0B 0F08 0F0B 0F40 0F0F 0F0B 0F40 0F14 0F0B 0F3C "
       "0F40 0F3D 0F0B 0F21 0F22 0F23 0F24",
       "", ""},
      {InputFormat::kEwts, "ka [[?] ]kha", "0F40 0F0B [ ? ] 0020 0F41", "", ""},
      {InputFormat::kEwts, "\\u0f38ka \\(", "0F38 0F40 0F0B (", "", ""},
      {InputFormat::kUnicode, "\xEF\xBB\xBF\u0F40\u0F7C\u0F71", "0F40 0F71 0F7C", "K'O", ""},
      {InputFormat::kUnicode, "\u0F40\u0F7E\u0F74 \u0F40\u0F74\u0F7E",
       "0F40 0F74 0F7E 0020 0F40 0F74 0F7E", "KUm{ }KUm", ""},
      {InputFormat::kUnicode, "\u0F56\u0FB7\u0F7B \u0F57\u0F7B",
       "0F56 0FB7 0F7B 0020 0F56 0FB7 0F7B", "", ""},
      {InputFormat::kUnicode, "\u0F62\u0F7A\u0F51\u0F0D abc", "0F62 0F7A 0F51 0F0D 0020 a b c",
       "RED, {abc}", ""},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.input);
    EXPECT_EQ(CodePoints(row.input, row.from), row.codePoints);
    if (*row.acip != 0) {
      EXPECT_EQ(ConvertIn(row.input, row.from, Format::kAcip).output, row.acip);
    }
    if (*row.ewts != 0) {
      EXPECT_EQ(ConvertIn(row.input, row.from, Format::kEwts).output, row.ewts);
    }
  }
}

// Each slip is a warning at its line and column (bytes), and the text around
// it is kept.
TEST(DirectionsTest, SlipsAreWarnedAtTheirSpotAndKept) {
  static const struct {
    InputFormat from;
    const char* input;
    const char* what;
    std::int64_t line;
    std::int64_t column;
    const char* codePoints;
  } kRows[] = {
      {InputFormat::kEwts, "ka Bkra", "capital read as lower case", 1, 4,
       "0F40 0F0B 0F56 0F40 0FB2"},
      {InputFormat::kEwts, "ka\nkia", "vowel where none may stand", 2, 3,
       "0F40 000A 0F40 0F72 0F68"},
      {InputFormat::kEwts, "kaHH", "two of one mark on a stack", 1, 4, "0F40 0F7F 0F7F"},
      {InputFormat::kEwts, "ka [note", "'[' never closed", 1, 4, "0F40 0F0B n o t e"},
      {InputFormat::kEwts, "ka\\u12", "'\\u' without its hex digits", 1, 3, "0F40 \\ u 0F21 0F22"},
      {InputFormat::kEwts, "pkra", "stack outside the standard lists without '+'", 1, 1,
       "0F54 0F90 0FB2"},
      {InputFormat::kEwts, "ka q", "character that is no EWTS", 1, 4, "0F40 0F0B q"},
      {InputFormat::kEwts, "ka ]", "']' with no '[' before it", 1, 4, "0F40 0F0B ]"},
      {InputFormat::kUnicode, "\u0F40 \xFF\xFE\u0F41", "bytes that are no UTF-8, kept as U+FFFD", 1,
       5, "0F40 0020 FFFD FFFD 0F41"},
      {InputFormat::kUnicode, "\u0F40\n\u0F0B\u0F72", "sign with no letter before it", 2, 4,
       "0F40 000A 0F0B 0F72"},
      {InputFormat::kUnicode, "\u0F40\u0F72\u0F72", "two of one sign on a stack", 1, 7,
       "0F40 0F72 0F72"},
      {InputFormat::kUnicode, "\u0F40\x01", "control character", 1, 4, "0F40 0001"},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.input);
    const Converted c = ConvertIn(row.input, row.from, Format::kText);
    ASSERT_EQ(c.warnings.size(), 1u);
    EXPECT_EQ(c.warnings[0].what, row.what);
    EXPECT_EQ(c.warnings[0].line, row.line);
    EXPECT_EQ(c.warnings[0].column, row.column);
    EXPECT_EQ(Shown(DecodeUtf8(c.output)), row.codePoints);
  }
}

// Bad input: bytes that are no UTF-8 (overlong, a surrogate, past U+10FFFF,
// a lone continuation byte, a sequence cut by the end), control bytes, lone
// marks, an unclosed '[', Tibetan inside EWTS. Each is warned at its spot and
// every byte is kept: a byte that is no UTF-8 as one U+FFFD.
TEST(DirectionsTest, BadInputIsWarnedAtItsSpotAndKept) {
  struct Spot {
    const char* what;
    std::int64_t line;
    std::int64_t column;
  };
  static const struct {
    const char* name;
    InputFormat from;
    std::string input;
    std::vector<Spot> warnings;
    const char* codePoints;
  } kRows[] = {
      {"overlong",
       InputFormat::kUnicode,
       "ka\xC0\x80",
       {{"bytes that are no UTF-8", 1, 3}},
       "k a FFFD FFFD"},
      {"surrogate",
       InputFormat::kUnicode,
       "\u0F40\xED\xA0\x80",
       {{"bytes that are no UTF-8", 1, 4}},
       "0F40 FFFD FFFD FFFD"},
      {"past U+10FFFF",
       InputFormat::kUnicode,
       "\n\xF4\x90\x80\x80\u0F40",
       {{"bytes that are no UTF-8", 2, 1}},
       "000A FFFD FFFD FFFD FFFD 0F40"},
      {"lone continuation byte",
       InputFormat::kUnicode,
       "\u0F40\x80\u0F41",
       {{"bytes that are no UTF-8", 1, 4}},
       "0F40 FFFD 0F41"},
      {"cut by the end",
       InputFormat::kUnicode,
       "\u0F40\xE0\xBD",
       {{"bytes that are no UTF-8", 1, 4}},
       "0F40 FFFD FFFD"},
      {"NUL bytes",
       InputFormat::kUnicode,
       std::string("\0\u0F40\0", 5),
       {{"control character", 1, 1}, {"control character", 1, 5}},
       "0000 0F40 0000"},
      {"lone signs",
       InputFormat::kUnicode,
       "\u0F72\u0F7E",
       {{"sign with no letter before it", 1, 1}, {"sign with no letter before it", 1, 4}},
       "0F72 0F7E"},
      {"ewts lone mark",
       InputFormat::kEwts,
       "H ka",
       {{"mark with no letter before it", 1, 1}},
       "0F7F 0F0B 0F40"},
      {"ewts binary",
       InputFormat::kEwts,
       std::string("ka\0\xFF\u0F40 ga", 10),
       {{"character that is no EWTS", 1, 3},
        {"byte that is no UTF-8", 1, 4},
        {"character that is no EWTS", 1, 5}},
       "0F40 0000 FFFD 0F40 0F0B 0F42"},
      {"ewts unclosed nested",
       InputFormat::kEwts,
       "ka\n[a [b] c",
       {{"'[' never closed", 2, 1}},
       "0F40 000A a 0020 [ b ] 0020 c"},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.name);
    const Converted c = ConvertIn(row.input, row.from, Format::kText);
    ASSERT_EQ(c.warnings.size(), row.warnings.size());
    for (std::size_t i = 0; i < c.warnings.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(c.warnings[i].what.find(row.warnings[i].what), 0u) << c.warnings[i].what;
      EXPECT_EQ(c.warnings[i].line, row.warnings[i].line);
      EXPECT_EQ(c.warnings[i].column, row.warnings[i].column);
    }
    EXPECT_EQ(Shown(DecodeUtf8(c.output)), row.codePoints);
  }
}

// Binary data, every byte value once: each control byte and each run of
// bytes that are no UTF-8 is warned of, and every byte is kept, those that
// are no UTF-8 as U+FFFD.
TEST(DirectionsTest, BinaryDataIsWarnedOfAndKept) {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  const std::u32string replacements(128, U'\uFFFD');
  // Every control byte but the line ends, and but the tab in Unicode text
  // (EWTS gives a tab no meaning).
  static const struct {
    InputFormat from;
    std::size_t controls;
  } kRows[] = {{InputFormat::kUnicode, 30}, {InputFormat::kEwts, 31}};
  for (const auto& row : kRows) {
    const InputFormat from = row.from;
    SCOPED_TRACE(static_cast<int>(from));
    const Converted c = ConvertIn(bytes, from, Format::kText);
    const std::u32string text = DecodeUtf8(c.output);
    ASSERT_GE(text.size(), replacements.size());
    EXPECT_EQ(text.substr(text.size() - replacements.size()), replacements);
    std::size_t controls = 0;
    std::size_t notUtf8 = 0;
    for (const Warning& w : c.warnings) {
      if (w.text.size() == 1 &&
          (static_cast<unsigned char>(w.text[0]) < 0x20 || w.text[0] == 0x7F)) {
        ++controls;
      }
      if (w.what.find("no UTF-8") != std::string::npos)
        notUtf8 += static_cast<std::size_t>(w.length);
    }
    EXPECT_EQ(controls, row.controls);
    EXPECT_EQ(notUtf8, 128u);
    // Unicode keeps the ASCII bytes as they are.
    if (from == InputFormat::kUnicode) {
      EXPECT_EQ(text.substr(0, 128), std::u32string(bytes.begin(), bytes.begin() + 128));
    }
  }
}

// What ACIP cannot spell is warned about and kept as its code points.
TEST(DirectionsTest, WhatAcipCannotSpellIsKeptInAComment) {
  static const struct {
    const char* unicode;
    const char* acip;
  } kRows[] = {
      {"\u0F67\u0F71\u0F74\u0F83", "H'U[#U+0F83]"},
      {"\u0F40\u0F62\u0FB1", "[#U+0F40 U+0F62 U+0FB1]"},
      {"\u0F0E", "[#U+0F0E]"},
      {"[x", "[#U+005B]{x}"},
      // A '*' first in a comment, which would make what follows Tibetan to
      // the glyph engine; one later in the text stays.
      {"*x *y", "[#U+002A]{x *y}"},
      {"\u0F0D\u0F0B", ",[#U+0F0B]"},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.unicode);
    const Converted c = ConvertIn(row.unicode, InputFormat::kUnicode, Format::kAcip);
    EXPECT_EQ(c.output, row.acip);
    ASSERT_EQ(c.warnings.size(), 1u);
    EXPECT_EQ(c.warnings[0].what, "no ACIP spelling, kept as a comment of its code points");
  }
}

// A repair the ACIP writer makes right after a line end names a place of the
// input: the byte it is about, never a column 0 of the next line; a note held
// across the line end and never closed, where that was found.
TEST(DirectionsTest, RepairsAfterALineEndNameTheirPlace) {
  for (const char* unicode : {"[x\n\x01", "\u0F40[x\r\n\x01", "[x\ry\n\x01"}) {
    SCOPED_TRACE(unicode);
    const Converted c = ConvertIn(unicode, InputFormat::kUnicode, Format::kAcip);
    ASSERT_FALSE(c.warnings.empty());
    for (const Warning& w : c.warnings) EXPECT_GE(w.column, 1) << w.what;
    const Warning& last = c.warnings.back();
    EXPECT_EQ(last.text, "[#U+0001]");
    EXPECT_EQ(last.line, std::string_view(unicode).find('y') != std::string_view::npos ? 3 : 2);
    EXPECT_EQ(last.column, 1);
  }
}

// A writer's repair while a syllable of EWTS is written names the space
// after it, the byte read last, also for syllables read before.
TEST(DirectionsTest, RepairsAtASyllableNameTheSpaceAfterIt) {
  static const struct {
    const char* ewts;
    std::int64_t column;
  } kRows[] = {
      {"\\u005bdang ", 11},
      {"dang \\u005bdang ", 16},
      {"dang dang \\u005bdang dang ", 21},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.ewts);
    const Converted c = ConvertIn(row.ewts, InputFormat::kEwts, Format::kAcip);
    ASSERT_EQ(c.warnings.size(), 1u);
    EXPECT_EQ(c.warnings[0].text, "[#U+005B]");
    EXPECT_EQ(c.warnings[0].column, row.column);
  }
}

// A note that never closes is held across one line end, not across a blank
// line, where the reader ends the block: read back, the ACIP has the line
// ends of the text it came from.
TEST(DirectionsTest, ANoteNeverClosedKeepsTheBlankLinesAfterIt) {
  for (const char* unicode : {"[x\n\n", "[[\r\r", "a[x\ny\n\nz", "[x\r\n\r\n\r\nKA"}) {
    SCOPED_TRACE(unicode);
    const Converted acip = ConvertIn(unicode, InputFormat::kUnicode, Format::kAcip);
    const Converted back = ConvertIn(acip.output, InputFormat::kAcip, Format::kText);
    auto lineEnds = [](std::string_view text) {
      std::string ends;
      for (char c : text) {
        if (c == '\n' || c == '\r') ends += c;
      }
      return ends;
    };
    EXPECT_EQ(lineEnds(back.output), lineEnds(unicode)) << acip.output;
  }
}

// A non-breaking tsheg after a syllable waits to see whether a shad follows;
// before Latin text, a comment or an ang khang it is written at once.
TEST(DirectionsTest, ANonBreakingTshegStaysBeforeWhatIsNoTibetan) {
  for (const char* unicode : {"\u0F56\u0F0Ck", "\u0F56\u0F0C\u0F3C\u0F40\u0F3D", "\u0F56\u0F0C[x]",
                              "\u0F56\u0F0C\u0F04\u0F05k"}) {
    SCOPED_TRACE(unicode);
    const Converted acip = ConvertIn(unicode, InputFormat::kUnicode, Format::kAcip);
    EXPECT_EQ(ConvertIn(acip.output, InputFormat::kAcip, Format::kText).output, unicode)
        << acip.output;
  }
}

// The layout ACIP gives a space, a shad or a line end by what stands before
// it: the writer spells each so that it reads back as it was; EWTS writes two
// shads as no double shad.
TEST(DirectionsTest, SpacesShadsAndLineEndsComeBackFromAcip) {
  const std::string unicode =
      "\u0F51\u0F44\u0F0D \u0F51\u0F44\u0F0C\u0F0D \u0F51\u0F44\u0F0B\u0F0D\n"  // NGA and shads
      "\u0F5E\u0F72\u0F42 \u0F0D\u0F5E\u0F72\u0F42\u0F0B\u0F0D\n"               // GA and shads
      "\u0F40 \u0F41\u0F0B  \u0F42\r\n"                                         // spaces, CRLF
      "\n\n"
      "\u0F04\u0F05\u0F40\u0F0B\u0F04\u0F05\u0F05[1a.1]\u0F41\u0F0B@12A\n"
      "\u0F51\u0F7C\u0F0D\u0F0D \u0F0D\u0F0D[DD] [BP] x\n"        // two shads, comments
      "\u0F40\u0F0B[#A NOTE\nON TWO LINES] \u0F41\n"              // a note across a line end
      "\u0F40\u0F0B\n\n\u0F0D\n\u0F42\u0F0B\r\n\r\n\r\n\u0F0D\n"  // KA, GA, blank lines, shad
      "\u0F40";
  const Converted acip = ConvertIn(unicode, InputFormat::kUnicode, Format::kAcip);
  EXPECT_TRUE(acip.warnings.empty()) << acip.warnings[0].what;
  EXPECT_EQ(ConvertIn(acip.output, InputFormat::kAcip, Format::kText).output,
            ConvertIn(unicode, InputFormat::kUnicode, Format::kText).output)
      << acip.output;
  EXPECT_EQ(RoundTripFault(unicode), "");
}

// ACIP -> Unicode -> ACIP -> Unicode gives the first Unicode again; the
// Unicode of generated syllables of every kind survives EWTS and ACIP, and
// EWTS read and written keeps its reading.
TEST(DirectionsTest, RoundTripsKeepGeneratedText) {
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    const std::string acip = GeneratedAcip(seed, 2000);
    int checked = 0;
    EXPECT_EQ(AcipRoundTripFault(acip, &checked), "");
    EXPECT_GT(checked, 40);
    EXPECT_EQ(RoundTripFault(ConvertIn(acip, InputFormat::kAcip, Format::kText).output), "");
    const std::string unicode = GeneratedUnicode(seed, 2000);
    EXPECT_EQ(RoundTripFault(unicode), "");
    // Not vacuous: most lines of the random stacks report nothing.
    const RoundTripCount ewts = CountRoundTrip(unicode, Format::kEwts);
    EXPECT_GT(ewts.quiet * 2, ewts.lines);
    EXPECT_EQ(ewts.same, ewts.quiet);
    // The glyph format names its clusters in no table at their syllables.
    int clusters = 0;
    EXPECT_EQ(GlyphSpotsFault(unicode, InputFormat::kUnicode, &clusters), "");
    EXPECT_GT(clusters, 100);
    const std::string ewtsText = ConvertIn(unicode, InputFormat::kUnicode, Format::kEwts).output;
    EXPECT_EQ(GlyphSpotsFault(ewtsText, InputFormat::kEwts, &clusters), "");
    EXPECT_GT(clusters, 100);
  }
}

// Letters with no vowel before a syllable's first vowel: EWTS parts them
// with '.' wherever a reader would take them as one stack, so each comes
// back as it was (a bare YA after a dot once read as the top of KRA).
TEST(DirectionsTest, BareLettersBeforeTheFirstVowelComeBack) {
  static const char* const kFirst[] = {"\u0F58", "\u0F61", "\u0F42", "\u0F40", "\u0F66"};
  static const char* const kSecond[] = {"", "\u0F61", "\u0F40", "\u0F62", "\u0F51"};
  static const char* const kVoweled[] = {"\u0F40\u0FB2\u0F68\u0F72",
                                         "\u0F42\u0FB1\u0F68\u0F74",
                                         "\u0F40\u0FB2\u0F72",
                                         "\u0F40\u0F72",
                                         "\u0F68\u0F72",
                                         "\u0F40\u0FB2\u0F0B\u0F40"};
  std::string unicode;
  for (const char* first : kFirst) {
    for (const char* second : kSecond) {
      for (const char* voweled : kVoweled) unicode += std::string(first) + second + voweled + "\n";
    }
  }
  EXPECT_EQ(RoundTripFault(unicode), "");
  const RoundTripCount ewts = CountRoundTrip(unicode, Format::kEwts);
  EXPECT_GE(ewts.quiet, 150);
  EXPECT_EQ(ewts.same, ewts.quiet);
}

// A syllable read before is found by its bytes, also where the block the
// reader reads ends inside the syllable's next character.
TEST(DirectionsTest, ASyllableAcrossTheEndOfABlockIsReadWhole) {
  constexpr std::size_t kBlock = 64 * 1024;
  std::string text = "\u0F51\u0F0B";  // DA, read before
  const std::string filler = "\u0F40\u0F0B";
  while (text.size() + filler.size() + 5 <= kBlock) text += filler;
  text.append(kBlock - 5 - text.size(), ' ');  // DU's sign across the end of the block
  text += "\u0F51\u0F74\u0F0B";
  const Converted c = ConvertIn(text, InputFormat::kUnicode, Format::kText);
  EXPECT_TRUE(c.warnings.empty()) << c.warnings[0].what;
  EXPECT_EQ(c.output.substr(c.output.size() - 9), "\u0F51\u0F74\u0F0B");
}

// A syllable read before that ends a block, or nearly, is read whole with
// what follows it in the next: a sign, the rest of a syllable.
TEST(DirectionsTest, ASyllableReadBeforeAtTheEndOfABlockIsReadWhole) {
  constexpr std::size_t kBlock = 64 * 1024;
  static const struct {
    InputFormat from;
    std::string known;  // read before
    std::string head;   // the block ends after it
    std::string tail;
    std::string end;  // of the output
  } kRows[] = {
      {InputFormat::kUnicode, "\u0F51\u0F0B", "\u0F51\xE0", "\xBC\xB9\u0F0B", "\u0F51\u0F39\u0F0B"},
      {InputFormat::kUnicode, "\u0F51\u0F0B", "\u0F51\xE0\xBC", "\xB9\u0F0B", "\u0F51\u0F39\u0F0B"},
      {InputFormat::kUnicode, "\u0F51\u0F0B", "\u0F51", "\u0F39\u0F0B", "\u0F51\u0F39\u0F0B"},
      {InputFormat::kEwts, "da dang ", "da", "ng ", "\u0F51\u0F44\u0F0B"},
      {InputFormat::kEwts, "da dang ", "da", "\\u0f39 ", "\u0F51\u0F39\u0F0B"},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.head + row.tail);
    const bool ewts = row.from == InputFormat::kEwts;
    std::string text = row.known;
    const std::string filler = ewts ? "ka " : "\u0F40\u0F0B";
    while (text.size() + filler.size() + row.head.size() <= kBlock) text += filler;
    text.append(kBlock - row.head.size() - text.size(), ewts ? '_' : ' ');
    text += row.head + row.tail;
    const Converted c = ConvertIn(text, row.from, Format::kText);
    EXPECT_TRUE(c.warnings.empty()) << c.warnings[0].what;
    EXPECT_TRUE(c.output.ends_with(row.end));
  }
}

// A syllable read again, found by its bytes, reads as it did alone, whatever
// follows it: also what only some of the reader's cases take to end it (a
// sign of another part of the block, a character of none, a byte that is
// no UTF-8) and what joins it.
TEST(DirectionsTest, ASyllableReadAgainReadsAsAlone) {
  constexpr const char* kBsgrubs = "0F56 0F66 0F92 0FB2 0F74 0F56 0F66";
  static const struct {
    InputFormat from;
    const char* syllable;
    std::string after;
    std::string codePoints;
    std::size_t warnings;  // reading it alone
  } kRows[] = {
      {InputFormat::kUnicode, "\u0F56\u0F66\u0F92\u0FB2\u0F74\u0F56\u0F66", "\u0F0B",
       std::string(kBsgrubs) + " 0F0B", 0},
      {InputFormat::kUnicode, "\u0F56\u0F66\u0F92\u0FB2\u0F74\u0F56\u0F66", "\u0F0D",
       std::string(kBsgrubs) + " 0F0D", 0},
      {InputFormat::kUnicode, "\u0F56\u0F66\u0F92\u0FB2\u0F74\u0F56\u0F66", "", kBsgrubs, 0},
      {InputFormat::kUnicode, "\u0F51\u0F44", "\u0F0B\u0F0D", "0F51 0F44 0F0B 0F0D", 0},
      {InputFormat::kUnicode, "\u0F51\u0F44", "\u0F39\u0F0B", "0F51 0F44 0F39 0F0B", 0},
      {InputFormat::kUnicode, "\u0F51\u0F44", "\u0F35\u0F0B", "0F51 0F44 0F35 0F0B", 0},
      {InputFormat::kUnicode, "\u0F51\u0F44", "\u0F3E\u0F37\u0F0B", "0F51 0F44 0F37 0F3E 0F0B", 0},
      {InputFormat::kUnicode, "\u0F51\u0F44", "\u0FC6\u0F0B", "0F51 0F44 0FC6 0F0B", 0},
      {InputFormat::kUnicode, "\u0F51\u0F44", "\u0F72\u0F0B", "0F51 0F44 0F72 0F0B", 0},
      {InputFormat::kUnicode, "\u0F51\u0F44", "\u0F85\u0F0B", "0F51 0F44 0F85 0F0B", 0},
      {InputFormat::kUnicode, "\u0F51\u0F44", "\u0F6D\u0F0B", "0F51 0F44 0F6D 0F0B", 0},
      {InputFormat::kUnicode, "\u0F51\u0F44", "\u0F43\u0F0B", "0F51 0F44 0F42 0FB7 0F0B", 0},
      {InputFormat::kUnicode, "\u0F51\u0F44", "\u0F14\u0F0B", "0F51 0F44 0F14 0F0B", 0},
      {InputFormat::kUnicode, "\u0F51\u0F44", " a\u0F0B", "0F51 0F44 0020 a 0F0B", 0},
      {InputFormat::kUnicode, "\u0F51\u0F44", "\xBD\u0F0B", "0F51 0F44 FFFD 0F0B", 1},
      {InputFormat::kUnicode, "\u0F51\u0F44", "\xE0\xBD\u0F0B", "0F51 0F44 FFFD FFFD 0F0B", 1},
      {InputFormat::kUnicode, "\u0F51\u0F44", "\xE0\xBD", "0F51 0F44 FFFD FFFD", 1},
      {InputFormat::kUnicode, "\u0F51\u0F44", "\u00E9\u0F0B", "0F51 0F44 00E9 0F0B", 0},
      {InputFormat::kEwts, "bsgrubs", " ", std::string(kBsgrubs) + " 0F0B", 0},
      {InputFormat::kEwts, "bsgrubs", "/", std::string(kBsgrubs) + " 0F0D", 0},
      {InputFormat::kEwts, "bsgrubs", "", kBsgrubs, 0},
      {InputFormat::kEwts, "dang", " /", "0F51 0F44 0F0B 0F0D", 0},
      {InputFormat::kEwts, "dang", "\\u0f39dang ", "0F51 0F44 0F39 0F51 0F44 0F0B", 0},
      {InputFormat::kEwts, "dang", "\u0F39dang ", "0F51 0F44 0F39 0F51 0F44 0F0B", 1},
      {InputFormat::kEwts, "dang", "\xE0\xBD ", "0F51 0F44 FFFD FFFD 0F0B", 2},
      {InputFormat::kEwts, "dang", "+ ", "0F51 0F44 0F0B", 1},
      {InputFormat::kEwts, "dang", "q ", "0F51 0F44 q 0F0B", 1},
      {InputFormat::kEwts, "dang", "[a] ", "0F51 0F44 a 0F0B", 0},
      {InputFormat::kEwts, "dang", "1 ", "0F51 0F44 0F21 0F0B", 0},
      {InputFormat::kEwts, "dngaa", " ", "0F51 0F44 0F68 0F0B", 1},  // reports: read afresh
      {InputFormat::kEwts, "D", " ", "0F4C 0F0B", 0},
  };
  for (const auto& row : kRows) {
    const bool ewts = row.from == InputFormat::kEwts;
    // Twice, once to read it and once to find it.
    const std::string once = row.syllable + std::string(ewts ? " " : "\u0F0B");
    const std::string before = once + once;
    const std::string alone = row.syllable + row.after;
    SCOPED_TRACE(alone);
    EXPECT_EQ(CodePoints(alone, row.from), row.codePoints);
    EXPECT_EQ(ConvertIn(alone, row.from, Format::kText).warnings.size(), row.warnings);
    EXPECT_EQ(CodePoints(before + alone, row.from),
              CodePoints(before, row.from) + " " + row.codePoints);
    for (const Format to : {Format::kText, Format::kEwts, Format::kAcip}) {
      SCOPED_TRACE(static_cast<int>(to));
      const Converted first = ConvertIn(before, row.from, to);
      const Converted read = ConvertIn(alone, row.from, to);
      const Converted again = ConvertIn(before + alone, row.from, to);
      EXPECT_EQ(again.output, first.output + read.output);
      ASSERT_EQ(again.warnings.size(), first.warnings.size() + read.warnings.size());
      for (std::size_t i = 0; i < read.warnings.size(); ++i) {
        const Warning& w = again.warnings[first.warnings.size() + i];
        EXPECT_EQ(w.what, read.warnings[i].what);
        EXPECT_EQ(w.column, read.warnings[i].column + static_cast<std::int64_t>(before.size()));
        EXPECT_EQ(w.length, read.warnings[i].length);
      }
    }
  }
}

// One converter reads a document of EWTS or Unicode after others as it
// reads it alone: what it keeps of their syllables from run to run (their
// forms, by their bytes) gives the same document and the same warnings.
TEST(DirectionsTest, AConverterReadsADocumentAfterOthersAsAlone) {
  class Collected : public Host {
   public:
    void Warn(const Warning& w) override { warnings.push_back(w); }
    std::vector<Warning> warnings;
  };
  const std::string unicode = GeneratedUnicode(5, 400);
  const std::string slips =
      "\u0F51\u0F44\u0F0B\u0F51\u0F44\u0F39\u0F0B\u0F72\u0F0B\xBD\u0F51\u0F44\u0F0B";
  const std::string ewts =
      ConvertIn(GeneratedAcip(6, 300), InputFormat::kAcip, Format::kEwts).output;
  // One converter for every input form and format, in turn.
  Converter converter;
  static const InputFormat kFroms[] = {InputFormat::kUnicode, InputFormat::kEwts};
  for (const InputFormat from : kFroms) {
    const bool isEwts = from == InputFormat::kEwts;
    // The later documents repeat the syllables of the earlier, some with
    // slips after them.
    const std::vector<std::string> documents =
        isEwts ? std::vector<std::string>{ewts, "dang dang\\u0f39 dngaa bsgrubs /", ewts}
               : std::vector<std::string>{unicode, slips, unicode + slips};
    for (const Format to : {Format::kText, Format::kEwts, Format::kHtml, Format::kAcip}) {
      SCOPED_TRACE(std::string(isEwts ? "ewts" : "unicode") + " to " +
                   std::to_string(static_cast<int>(to)));
      ConvertOptions options;
      options.from = from;
      options.format = to;
      options.locateWarnings = true;
      options.inputName = "in";
      options.notes = true;
      for (std::size_t i = 0; i < documents.size(); ++i) {
        SCOPED_TRACE(i);
        const Converted alone = ConvertIn(documents[i], from, to);
        StringSource in(documents[i], "in");
        std::string document;
        StringSink out(&document);
        Collected host;
        converter.Convert(in, out, options, host);
        EXPECT_EQ(document, alone.output);
        ASSERT_EQ(host.warnings.size(), alone.warnings.size());
        for (std::size_t k = 0; k < alone.warnings.size(); ++k) {
          EXPECT_EQ(host.warnings[k].what, alone.warnings[k].what);
          EXPECT_EQ(host.warnings[k].line, alone.warnings[k].line);
          EXPECT_EQ(host.warnings[k].column, alone.warnings[k].column);
        }
      }
    }
  }
}

// The format of an input: by its name for EWTS, by its first bytes for
// Unicode, ACIP otherwise.
TEST(DirectionsTest, InputFormatIsGuessedFromNameAndFirstBytes) {
  static const struct {
    const char* name;
    std::string head;
    InputFormat expected;
  } kRows[] = {
      {"a.ewts", "", InputFormat::kEwts},
      {"a.WYLIE", "\u0F40", InputFormat::kEwts},
      {"a.txt", "[1a]\u0F40\u0F0B", InputFormat::kUnicode},
      {"a.txt", std::string("[1a]\u0F40") + "\xE0\xBD", InputFormat::kUnicode},  // cut by the block
      {"a.txt", "caf\u00E9", InputFormat::kAcip},                                // no Tibetan
      {"a.txt", std::string("\u0F40\xFF"), InputFormat::kAcip},                  // no UTF-8
      {"a.acp", "KA KHA", InputFormat::kAcip},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(DetectInputFormat(row.name, row.head), row.expected);
  }
  ASSERT_NE(FindInputFormat("UNICODE"), nullptr);
  EXPECT_EQ(FindInputFormat("UNICODE")->format, InputFormat::kUnicode);
  EXPECT_EQ(FindInputFormat("rtf"), nullptr);
}

// The glyph format reads the ACIP of other input.
TEST(DirectionsTest, GlyphRtfOfEwtsIsThatOfItsAcip) {
  ConvertOptions options;
  options.inputName = "in";
  const std::string fromAcip = ConvertString("BKRA SHIS BDE LEGS,", options);
  options.from = InputFormat::kEwts;
  EXPECT_EQ(ConvertString("bkra shis bde legs/", options), fromAcip);
}

// The glyph format's reports on EWTS and Unicode input name the syllable of
// the input that the cluster's ACIP spells, by its line and column as the
// readers count them (bytes), in memory and from a file alike.
TEST(DirectionsTest, GlyphWarningsNameTheSpotsOfTheInput) {
  struct Spot {
    std::int64_t line;
    std::int64_t column;
    std::int64_t offset;
    std::int64_t length;
  };
  static const struct {
    const char* name;
    InputFormat from;
    std::string input;
    std::vector<Spot> spots;
  } kRows[] = {
      {"ewts lines",
       InputFormat::kEwts,
       "bkra shis k+k+k+ka\nzhes k+k+k+ka",
       {{1, 11, 10, 8}, {2, 6, 24, 8}}},
      {"ewts blank lines in CR LF", InputFormat::kEwts, "a\r\n\r\nk+k+k+ka", {{3, 1, 5, 8}}},
      {"ewts longer than its acip", InputFormat::kEwts, "g.yang g.yang k+k+k+ki", {{1, 15, 14, 8}}},
      {"ewts after a note", InputFormat::kEwts, "[a b c d] k+k+k+ka/", {{1, 11, 10, 8}}},
      {"ewts in escapes", InputFormat::kEwts, "ka \\u0f40\\u0f90\\u0f90\\u0f90", {{1, 4, 3, 24}}},
      {"unicode after multi-byte letters",
       InputFormat::kUnicode,
       "\u0F40\u0F0B\u0F40\u0F90\u0F90\u0F90\r\nab \u0F40\u0F90\u0F90\u0F90\u0F72\u0F0B\n",
       {{1, 7, 6, 12}, {2, 4, 23, 15}}},
      {"unicode, a syllable met again",
       InputFormat::kUnicode,
       "\u0F40\u0F90\u0F90\u0F90 \u0F40\u0F90\u0F90\u0F90\r\u0F40\u0F90\u0F90\u0F90",
       {{1, 1, 0, 12}, {1, 14, 13, 12}, {2, 1, 26, 12}}},
      {"unicode after a byte-order mark",
       InputFormat::kUnicode,
       "\xEF\xBB\xBF\u0F40\u0F90\u0F90\u0F90",
       {{1, 4, 3, 12}}},
  };
  TempDir dir;
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.name);
    ConvertOptions options;
    options.from = row.from;
    options.locateWarnings = true;
    options.tableFolder = EXAMPLES_DIR;
    struct : Host {
      void Warn(const Warning& w) override { warnings.push_back(w); }
      std::vector<Warning> warnings;
    } host;
    ConvertFile(dir.Write("in", row.input), dir.Path("out.rtf"), options, host);
    const std::vector<Warning> fromFile = host.warnings;
    host.warnings.clear();
    ConvertString(row.input, options, &host);
    const std::vector<Warning> inMemory = host.warnings;
    for (const auto* warnings : {&inMemory, &fromFile}) {
      std::vector<Warning> glyphs;
      for (const Warning& w : *warnings) {
        if (w.what == kNoTableWhat) glyphs.push_back(w);
      }
      ASSERT_EQ(glyphs.size(), row.spots.size());
      for (std::size_t i = 0; i < glyphs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(glyphs[i].line, row.spots[i].line);
        EXPECT_EQ(glyphs[i].column, row.spots[i].column);
        EXPECT_EQ(glyphs[i].offset, row.spots[i].offset);
        EXPECT_EQ(glyphs[i].length, row.spots[i].length);
        EXPECT_EQ(glyphs[i].text.substr(0, 4), "KKKK");
      }
    }
  }
}

// The map back to the input gives the spot of the spelling that holds an
// offset, in any order of asking, and nothing between spellings; numbers of
// any size come back as they went in.
TEST(DirectionsTest, InputSpotsGiveTheSyllableOfAnOffset) {
  InputSpots spots("in");
  const std::int64_t kFar = std::int64_t{1} << 40;
  spots.Spelled(0, 4, {0, 6, 1, 1});
  spots.Spelled(5, 3, {7, 3, 1, 8});
  spots.Spelled(200, 2, {300, 200, 40, 1000});
  spots.Spelled(kFar, 1, {kFar + 5, 1, kFar, 2});
  spots.Finish();
  static const struct {
    std::int64_t offset;
    std::int64_t spotOffset;  // -1: in no spelling
    std::int64_t line;
  } kRows[] = {
      {0, 0, 1},         {3, 0, 1},    {4, -1, 0},
      {7, 7, 1},         {1, 0, 1},    {8, -1, 0},
      {201, 300, 40},    {150, -1, 0}, {kFar, kFar + 5, kFar},
      {kFar + 1, -1, 0}, {6, 7, 1},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.offset);
    const std::optional<InputSpot> at = spots.Locate(row.offset);
    if (row.spotOffset < 0) {
      EXPECT_FALSE(at.has_value());
      continue;
    }
    ASSERT_TRUE(at.has_value());
    EXPECT_EQ(at->offset, row.spotOffset);
    EXPECT_EQ(at->line, row.line);
  }
  EXPECT_EQ(spots.Locate(202), std::nullopt);
  EXPECT_EQ(spots.Locate(200)->column, 1000);
  // A stretch from before a spelling into it: that spelling's syllable.
  EXPECT_EQ(spots.Locate(199, 2)->offset, 300);
  EXPECT_EQ(spots.Locate(198, 2), std::nullopt);
}

}  // namespace
