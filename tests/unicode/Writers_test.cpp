// The three writers on one small fixture that shows every style: a folio
// marker, a comment with bytes each format must escape, a small and a bold
// passage, braces, and a blank line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/Conversion.h"
#include "tests/support/UnicodeFixture.h"
#include "toolkit/FileErrors.h"
#include "toolkit/Sink.h"
#include "unicode/OutputBuffer.h"

namespace {

const std::string kFixture = "@1A KA [#A<B>&\"{C}\\D] (KHA) _GA_ {BRACE}\n\nNGA,\n";

// The depth of RTF groups after each byte, escapes skipped; -1 when a group
// closes that never opened.
std::vector<int> GroupDepths(const std::string& rtf) {
  std::vector<int> depths;
  int depth = 0;
  for (std::size_t i = 0; i < rtf.size(); ++i) {
    if (rtf[i] == '\\' && i + 1 < rtf.size()) {
      depths.push_back(depth);
      ++i;
    } else if (rtf[i] == '{') {
      ++depth;
    } else if (rtf[i] == '}') {
      depth = depth == 0 ? -1 : depth - 1;
      if (depth < 0) return {-1};
    }
    depths.push_back(depth);
  }
  return depths;
}

TEST(UnicodeWritersTest, TextKeepsWhatItCannotShow) {
  const std::string text = RunUnicode(kFixture, UnicodeFormat::kText).output;
  EXPECT_TRUE(BytesEqual(
      "@1A \u0F40\u0F0B[#A<B>&\"{C}\\D] (\u0F41)\u0F0B_\u0F42_\u0F0BBRACE\n\n\u0F44\u0F0C\u0F0D\n",
      text));
}

TEST(UnicodeWritersTest, RtfDocument) {
  const std::string rtf = RunUnicode(kFixture, UnicodeFormat::kRtf).output;
  ASSERT_EQ(0u, rtf.rfind("{\\rtf1", 0));
  for (char c : rtf) ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "RTF is ASCII";
  // The Tibetan font first in the table, the Latin font after it.
  EXPECT_NE(std::string::npos,
            rtf.find("{\\fonttbl{\\f0\\fnil\\fcharset0 Tibetan Machine Uni;}{\\f1"));
  // Every group closes, the document's own last.
  const std::vector<int> depths = GroupDepths(rtf);
  ASSERT_NE(-1, depths.front());
  EXPECT_EQ(0, depths.back());
  for (std::size_t i = 0; i + 2 < rtf.size(); ++i) ASSERT_GT(depths[i], 0) << "closed at " << i;
  EXPECT_EQ("}\n", rtf.substr(rtf.size() - 2));

  // The marker and the comment in the Latin font, RTF's specials escaped;
  // the comment grey and the marker red and bold, from the colour table.
  EXPECT_NE(std::string::npos,
            rtf.find("}}\n{\\colortbl;\\red90\\green90\\blue90;\\red139\\green26\\blue26;}\n"));
  const std::string latin = "{\\f1\\fs24\\cf1 ";
  EXPECT_NE(std::string::npos, rtf.find("{\\f1\\fs24\\cf2\\b @1A}"));
  EXPECT_NE(std::string::npos, rtf.find(latin + "[#A<B>&\"\\{C\\}\\\\D]}"));
  // KA and its tsheg as escapes with no stand-in; KHA in the small size, GA
  // in bold, each look given for complex and for Latin scripts.
  EXPECT_NE(std::string::npos, rtf.find("\\uc0\n"));
  EXPECT_NE(std::string::npos, rtf.find("}\\'20\\u3904\\u3851{"));
  EXPECT_NE(std::string::npos,
            rtf.find("\\rtlch\\fcs1\\af0\\afs32\\ab0\\ltrch\\fcs0\\f0\\fs32\\b0 \\u3905"
                     "\\rtlch\\fcs1\\af0\\afs48\\ab0\\ltrch\\fcs0\\f0\\fs48\\b0 \\u3851"));
  EXPECT_NE(std::string::npos,
            rtf.find("\\rtlch\\fcs1\\af0\\afs48\\ab\\ltrch\\fcs0\\f0\\fs48\\b \\u3906"
                     "\\rtlch\\fcs1\\af0\\afs48\\ab0\\ltrch\\fcs0\\f0\\fs48\\b0 \\u3851"));
  EXPECT_NE(std::string::npos, rtf.find(latin + "BRACE}"));
  // The blank line: two paragraph ends in a row; NGA, its tsheg and the shad.
  EXPECT_NE(std::string::npos, rtf.find("\\par\n\\par\n\\u3908\\u3852\\u3853\\par\n}"));
}

// After \uN a letter, a digit or a space would run on into the control
// word: a space ends it. At the start of a piece of text, where what comes
// before is not known, such a byte is written as its code instead.
TEST(UnicodeWritersTest, RtfEscapesEndWhereTheyMust) {
  const std::string rtf = RunUnicode("KAF QA KA, ,KHA", UnicodeFormat::kRtf).output;
  EXPECT_NE(std::string::npos, rtf.find("\\u3904 F\\u3851\\'51\\u3851\\u3904\\u3853\\'20\\u3853"))
      << rtf;
}

TEST(UnicodeWritersTest, HtmlDocument) {
  const std::string html = RunUnicode(kFixture, UnicodeFormat::kHtml).output;
  EXPECT_TRUE(IsValidUtf8(html));
  EXPECT_EQ(0u,
            html.rfind("<!DOCTYPE html>\n<html lang=\"bo\">\n<head>\n<meta charset=\"utf-8\">", 0));
  EXPECT_NE(std::string::npos, html.find("<title>in.acp</title>"));
  EXPECT_NE(std::string::npos, html.find("font-family: \"Tibetan Machine Uni\""));
  EXPECT_NE(std::string::npos,
            html.find("<div class=\"text\"><span class=\"marker\">@1A</span> \u0F40\u0F0B"
                      "<span class=\"comment\" lang=\"en\">[#A&lt;B&gt;&amp;&quot;{C}\\D]</span> "
                      "<span class=\"small\">\u0F41</span>\u0F0B<span class=\"bold\">\u0F42</span>"
                      "\u0F0B<span class=\"comment\" lang=\"bo-Latn-x-acip\">BRACE</span>\n\n"
                      "\u0F44\u0F0C\u0F0D\n</div>\n"));
  // The Latin raised to the middle of the Tibetan, not left on its baseline.
  EXPECT_NE(std::string::npos, html.find("font-size: 12pt; vertical-align: 0.9em; }"));
  EXPECT_EQ("</body>\n</html>\n", html.substr(html.size() - 16));
}

TEST(UnicodeWritersTest, OverlappingPassagesNestTagsAndGroups) {
  const std::string input = "(KA _KHA) GA_ [#NOTE] (NGA";
  const std::string html = RunUnicode(input, UnicodeFormat::kHtml).output;
  // Every run is one span: opened and closed in turn, never two open.
  const std::string body = html.substr(html.find("<div class=\"text\">"));
  int open = 0;
  for (std::size_t at = 0; (at = body.find('<', at)) != std::string::npos; ++at) {
    if (body.compare(at, 6, "<span ") == 0) ++open;
    if (body.compare(at, 7, "</span>") == 0) --open;
    ASSERT_GE(open, 0);
    ASSERT_LE(open, 1);
  }
  EXPECT_EQ(0, open);
  EXPECT_NE(std::string::npos, body.find("<span class=\"small bold\">\u0F41</span>"));
  EXPECT_NE(std::string::npos, body.find("<span class=\"bold\">\u0F0B\u0F42</span>"));

  const std::string rtf = RunUnicode(input, UnicodeFormat::kRtf).output;
  EXPECT_EQ(0, GroupDepths(rtf).back());
}

// The dotted circle under a mark with no letter is drawn in the formats for
// reading and is no part of the text in those for data, in syllables read
// afresh and from the cache alike.
TEST(UnicodeWritersTest, DottedCircleOnlyWhereItIsShown) {
  const struct {
    UnicodeFormat format;
    bool shown;
  } kCases[] = {
      {UnicodeFormat::kHtml, true}, {UnicodeFormat::kRtf, true},   {UnicodeFormat::kText, false},
      {UnicodeFormat::kTei, false}, {UnicodeFormat::kEwts, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.format));
    for (const std::size_t slots : {std::size_t{0}, std::size_t{8192}}) {
      const std::string doc = RunUnicode("KA : KHA \\ GA : KA :", c.format, slots).output;
      // As UTF-8, as an RTF escape, as an EWTS escape.
      const bool circle = doc.find("\u25CC") != std::string::npos ||
                          doc.find("\\u9676") != std::string::npos ||
                          doc.find("\\u25cc") != std::string::npos;
      EXPECT_EQ(c.shown, circle) << doc;
    }
  }
}

TEST(UnicodeWritersTest, EmptyInputGivesCompleteDocuments) {
  EXPECT_EQ("", RunUnicode("", UnicodeFormat::kText).output);
  const std::string rtf = RunUnicode("", UnicodeFormat::kRtf).output;
  EXPECT_EQ(0u, rtf.rfind("{\\rtf1", 0));
  EXPECT_EQ(0, GroupDepths(rtf).back());
  const std::string html = RunUnicode("", UnicodeFormat::kHtml).output;
  EXPECT_NE(std::string::npos, html.find("<div class=\"text\"></div>\n</body>\n</html>\n"));
}

// Documents of several output blocks, written while the next is filled.
TEST(UnicodeWritersTest, LargeDocumentsAreWrittenWhole) {
  constexpr int kUnits = 200000;
  std::string input;
  for (int i = 0; i < kUnits; ++i) input += "KA KHA, ";
  std::u32string text;
  for (int i = 0; i < kUnits; ++i) text += U"\u0F40\u0F0B\u0F41\u0F0D ";
  EXPECT_TRUE(DecodeUtf8(RunUnicode(input).output) == text);

  const std::string one = RunUnicode("KA KHA, ", UnicodeFormat::kRtf).output;
  const std::string unit = "\\u3904\\u3851\\u3905\\u3853\\'20";
  ASSERT_EQ(one.size() - unit.size() - 2, one.rfind(unit));
  std::string rtf = one.substr(0, one.size() - unit.size() - 2);
  for (int i = 0; i < kUnits; ++i) rtf += unit;
  rtf += "}\n";
  EXPECT_TRUE(RunUnicode(input, UnicodeFormat::kRtf).output == rtf);
}

// Pieces of every size, by each way in, as the first block grows and as
// blocks are handed off: every byte reaches the sink once and in order, and
// the last bytes and the block in hand are always those just appended.
TEST(UnicodeWritersTest, OutputBufferKeepsEveryByteAsItGrowsAndHandsOff) {
  std::string sunk;
  StringSink sink(&sunk);
  std::string expected;
  {
    OutputBuffer out(&sink);
    std::string padded(3 * 1024 * 1024 + OutputBuffer::kPadding, '\0');
    for (std::size_t i = 0; i < padded.size(); ++i) padded[i] = static_cast<char>('a' + i % 26);
    std::size_t from = 0;
    const std::size_t sizes[] = {1,  7,  15, 16,  17,   31,   32,    33,
                                 63, 64, 65, 100, 4000, 5000, 70000, 1100000};
    for (int round = 0; expected.size() < 3 * 1024 * 1024; ++round) {
      const std::size_t n = sizes[round % std::size(sizes)];
      const std::string_view piece(padded.data() + from % 1024, n);
      if (n == 1) {
        out.Append(piece[0]);
      } else if (round % 2 == 0) {
        out.AppendPadded(piece);
      } else {
        out.Append(piece);
      }
      expected.append(piece);
      from += n;
      ASSERT_EQ(static_cast<std::int64_t>(expected.size()), out.Appended());
      const std::string_view tail = out.Tail();
      ASSERT_EQ(expected.substr(expected.size() - tail.size()), tail);
      ASSERT_EQ(expected.substr(expected.size() - std::min<std::size_t>(expected.size(), 16)),
                out.LastBytes());
    }
    out.Flush();
  }
  EXPECT_TRUE(sunk == expected);
}

TEST(UnicodeWritersTest, AWriteFailureMidRunIsThrown) {
  TempDir dir;
  std::string input;
  while (input.size() < 3'000'000) input += "BSGRUBS PA'I ";
  RecordingApiHost host;
  UnicodeConverter converter;
  try {
    ConvertUnicodeFile(converter, dir.Write("in.acp", input), "/dev/full", UnicodeFormat::kRtf,
                       host);
    FAIL() << "no error";
  } catch (const EWriteError& e) {
    EXPECT_EQ(WriteErrorMessage("/dev/full", "No space left on device"), e.what());
  }
}

}  // namespace
