// The RTF reader and the two character sets it decodes with.
#include "app/RtfReader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "api/Convert.h"
#include "app/Codepages.h"
#include "tests/support/Utf8.h"

namespace {

// UTF-8 of each UTF-16 code unit, so expectations read as text.
std::string Utf8(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// A document as "{font/size[/b]}text" per run; "-" for a run with no font.
std::string Describe(const RtfDocument& doc) {
  std::string out;
  for (const RtfRun& run : doc.runs) {
    out += "{";
    out += run.font < 0 ? "-" : Utf8(doc.fontNames.at(run.font));
    out += "/";
    out += std::to_string(run.halfPoints);
    if (run.bold) out += "/b";
    out += "}";
    out += Utf8(run.text);
  }
  return out;
}

const std::string kEngineHeader =
    "{\\rtf1\\mac {\\fonttbl {\\f3\\fnil Geneva;}{\\f44\\fnil LMantra;}"
    "{\\f46\\fnil LTibetanExtension;}{\\f42\\fnil LTibetan;}}{\\f42\\fs48 ";
const std::string kEngineTrailer = "}\\par }}";

struct ReaderCase {
  const char* name;
  std::string input;
  std::string expected;
};

void ExpectDocuments(const std::vector<ReaderCase>& cases) {
  for (const ReaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Describe(ReadRtf(c.input)), c.expected);
  }
}

TEST(RtfReaderTest, ReadsTheEngineDocument) {
  RtfDocument doc =
      ReadRtf(kEngineHeader + "k\x8a-}{\\f3\\fs24 1}{\\f42\\fs48 \\b g}{\\f42\\fs36 " +
              "\\\\\\{\\}\\par k" + kEngineTrailer);
  ASSERT_EQ(doc.fontNames.size(), 4u);
  EXPECT_EQ(Utf8(doc.fontNames[0]), "Geneva");
  EXPECT_EQ(Utf8(doc.fontNames[3]), "LTibetan");
  // \mac: byte 0x8A is a-diaeresis; the trailer's \par falls outside every font group.
  EXPECT_EQ(Describe(doc),
            "{LTibetan/48}k\u00e4-{Geneva/24}1{LTibetan/48/b}g{LTibetan/36}\\{}\nk{-/24}\n");
}

// The Unicode RTF: \uN? escapes in the Tibetan font its table names first
// and that \deff and \plain select, a Latin font for comments.
TEST(RtfReaderTest, ReadsTheUnicodeDocument) {
  RtfDocument doc = ReadRtf(
      "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl{\\f0\\fnil\\fcharset0 Tibetan Machine "
      "Uni;}{\\f1\\froman\\fcharset0 Liberation Serif;}}\n{\\*\\generator acip2rtf;}\n"
      "\\pard\\plain\\f0\\af0\\lang1105\\fs48 \\u3904?\\u3851?{\\f1\\fs24 [a note]}\\par\n"
      "{\\fs32\\u3906?\\u3953?}\\u-3?}");
  ASSERT_EQ(doc.fontNames.size(), 2u);
  EXPECT_EQ(Utf8(doc.fontNames[0]), "Tibetan Machine Uni");
  EXPECT_EQ(Describe(doc),
            "{Tibetan Machine Uni/48}\u0f40\u0f0b{Liberation Serif/24}[a note]"
            "{Tibetan Machine Uni/48}\n{Tibetan Machine Uni/32}\u0f42\u0f71"
            "{Tibetan Machine Uni/48}\ufffd");
}

// The Unicode RTF as it was written before it took \uc0: a stand-in '?'
// after each \uN, and so no space to end the control word.
std::string WithStandIns(const std::string& rtf) {
  std::string out;
  for (std::size_t i = 0; i < rtf.size(); ++i) {
    out += rtf[i];
    if (rtf[i] != '\\' || i + 1 == rtf.size()) continue;
    out += rtf[++i];
    if (rtf[i] != 'u' || i + 1 == rtf.size()) continue;
    if (rtf[i + 1] == 'c' && i + 2 < rtf.size() && rtf[i + 2] == '0') {
      out += "c1";
      i += 2;
      continue;
    }
    std::size_t j = i + 1;
    if (j < rtf.size() && rtf[j] == '-') ++j;
    while (j < rtf.size() && rtf[j] >= '0' && rtf[j] <= '9') ++j;
    if (j == i + 1) continue;
    out.append(rtf, i + 1, j - i - 1);
    out += '?';
    i = j < rtf.size() && rtf[j] == ' ' ? j : j - 1;
  }
  return out;
}

// The Unicode RTF without stand-ins reads as the same runs as with them:
// every character, font, size and weight, also where a space, a digit or a
// letter follows an escape, inside a syllable's form and between forms
// (passages aside: plain text keeps their marks).
TEST(RtfReaderTest, TheUnicodeDocumentReadsAsWithStandIns) {
  const std::string inputs[] = {
      "@1A *, ,SHES PHYIN KA PA BZHUGS SO, ,\n\n@1B",
      "KA [#A\\B {C}] KHA GA {BRACE} 12 KA3 FA QI KAF PAXI KA : KHA \\ NGA, ,\r\nX [?] ^KA &",
      "KA,,KHA, , ,GA  NGA\tCA 0 1KA [ZUGS]1 ZUGS[*GZUGS?] " + std::string(70, 'K') + "A",
  };
  ConvertOptions options;
  options.format = Format::kUnicodeRtf;
  for (const std::string& input : inputs) {
    SCOPED_TRACE(input);
    const std::string rtf = ConvertString(input, options);
    // No stand-in after an escape (the inputs have no digit before a '?').
    for (std::size_t i = 1; i < rtf.size(); ++i) {
      ASSERT_FALSE(rtf[i] == '?' && rtf[i - 1] >= '0' && rtf[i - 1] <= '9') << rtf;
    }
    const RtfDocument doc = ReadRtf(rtf);
    const std::string old = WithStandIns(rtf);
    ASSERT_NE(std::string::npos, old.find("\\uc1")) << old;
    EXPECT_EQ(Describe(ReadRtf(old)), Describe(doc));
    // And as the plain text has it, line ends as paragraph ends; the dotted
    // circle under a mark with no letter is only shown.
    std::u16string read;
    for (const RtfRun& run : doc.runs) read += run.text;
    std::erase(read, u'\u25CC');
    std::u16string text;
    options.format = Format::kText;
    for (const char32_t c : DecodeUtf8(ConvertString(input, options))) {
      if (c != U'\r' || text.empty() || text.back() != u'\n') text += static_cast<char16_t>(c);
    }
    options.format = Format::kUnicodeRtf;
    EXPECT_EQ(Utf8(text), Utf8(read));
  }
}

TEST(RtfReaderTest, Escapes) {
  ExpectDocuments({
      {"backslash and braces", "{\\rtf1 a\\\\b\\{c\\}d}", "{-/24}a\\b{c}d"},
      {"hex", "{\\rtf1 \\'41\\'7a}", "{-/24}Az"},
      {"hex upper case", "{\\rtf1 \\'4A\\'4a}", "{-/24}JJ"},
      {"hex with one digit", "{\\rtf1 \\'4g}", "{-/24}\x04g"},
      {"hex with no digit", "{\\rtf1 \\'zz}", "{-/24}zz"},
      {"hex at the end", "{\\rtf1 a\\'", "{-/24}a"},
      {"backslash at the end", "{\\rtf1 a\\", "{-/24}a"},
      {"escaped brace opens no group", "{\\rtf1 \\{\\b x\\}y}", "{-/24}{{-/24/b}x}y"},
      {"paragraph, line, tab", "{\\rtf1 a\\par b\\line c\\tab d}", "{-/24}a\nb\u2028c\td"},
      {"backslash newline is a paragraph", "{\\rtf1 a\\\nb}", "{-/24}a\nb"},
      {"file line breaks are no text", "{\\rtf1 a\r\nb\rc\nd}", "{-/24}abcd"},
      {"special spaces and hyphens", "{\\rtf1 a\\~b\\-c\\_d}", "{-/24}a\u00a0bc\u2011d"},
      {"symbol words", "{\\rtf1 \\emdash \\endash \\lquote \\rdblquote x}",
       "{-/24}\u2014\u2013\u2018\u201dx"},
      {"unknown words are dropped", "{\\rtf1 a\\qc\\sa120 b\\unknownword c}", "{-/24}abc"},
      {"delimiting space is consumed, the next is text", "{\\rtf1 \\b  x}", "{-/24/b} x"},
      {"NUL bytes are dropped", std::string("{\\rtf1 a\0b}", 11), "{-/24}ab"},
  });
}

TEST(RtfReaderTest, HighBytesFollowTheCharacterSet) {
  ExpectDocuments({
      {"mac raw", "{\\rtf1\\mac \x80\x8a\xdb\xff}", "{-/24}\u00c4\u00e4\u20ac\u02c7"},
      {"mac hex", "{\\rtf1\\mac \\'80\\'8a\\'db\\'ff}", "{-/24}\u00c4\u00e4\u20ac\u02c7"},
      {"ansi raw", "{\\rtf1\\ansi \x80\x8a\xdb\xff}", "{-/24}\u20ac\u0160\u00db\u00ff"},
      {"ansi hex", "{\\rtf1\\ansi \\'80\\'8a\\'db\\'ff}", "{-/24}\u20ac\u0160\u00db\u00ff"},
      {"no character set is ansi", "{\\rtf1 \x80\x7f}", "{-/24}\u20ac\x7f"},
      {"code page 10000 is mac", "{\\rtf1\\ansi\\ansicpg10000 \x8a}", "{-/24}\u00e4"},
      {"code page 1252", "{\\rtf1\\ansi\\ansicpg1252 \x8a}", "{-/24}\u0160"},
  });
}

TEST(RtfReaderTest, Unicode) {
  ExpectDocuments({
      {"one fallback by default", "{\\rtf1 \\u915?x}", "{-/24}\u0393x"},
      {"negative values wrap", "{\\rtf1 \\u-3?}", "{-/24}\ufffd"},
      {"uc2 skips two", "{\\rtf1\\uc2 \\u915ab c}", "{-/24}\u0393 c"},
      {"uc0 skips none", "{\\rtf1\\uc0\\u915 x}", "{-/24}\u0393x"},
      {"a hex fallback counts once", "{\\rtf1 \\u915\\'3fx}", "{-/24}\u0393x"},
      {"a control word fallback counts once", "{\\rtf1 \\u915\\emdash x}", "{-/24}\u0393x"},
      {"a group end stops the skip", "{\\rtf1\\uc3{\\u915}x}", "{-/24}\u0393x"},
      {"uc is local to its group", "{\\rtf1{\\uc0\\u65 }\\u66 ?}", "{-/24}AB"},
      {"out of range", "{\\rtf1\\uc0\\u70000 x\\u-40000 y}", "{-/24}\ufffdx\ufffdy"},
  });
}

TEST(RtfReaderTest, FontsSizesAndBold) {
  ExpectDocuments({
      {"bold on and off", "{\\rtf1 a\\b b\\b0 c\\b1 d}", "{-/24}a{-/24/b}b{-/24}c{-/24/b}d"},
      {"bold ends with its group", "{\\rtf1 a{\\b b}c}", "{-/24}a{-/24/b}b{-/24}c"},
      {"size", "{\\rtf1\\fs20 a\\fs36 b\\fs c}", "{-/20}a{-/36}b{-/24}c"},
      {"plain resets", "{\\rtf1{\\fonttbl{\\f0 Times;}}\\f0\\fs20\\b a\\plain b}",
       "{Times/20/b}a{-/24}b"},
      {"deff names the default", "{\\rtf1\\deff1{\\fonttbl{\\f0 A;}{\\f1 B;}}x\\f0 y\\plain z}",
       "{B/24}x{A/24}y{B/24}z"},
      {"font table without groups", "{\\rtf1{\\fonttbl\\f0\\fswiss Helvetica;\\f1 Courier;}\\f1 a}",
       "{Courier/24}a"},
      {"font name with spaces and an alternative",
       "{\\rtf1{\\fonttbl{\\f0\\froman Times New Roman{\\*\\falt Times};}}\\f0 a}",
       "{Times New Roman/24}a"},
      {"font entry without semicolon", "{\\rtf1{\\fonttbl{\\f5 Geneva}}\\f5 a}", "{Geneva/24}a"},
      {"escaped semicolon stays in the name", "{\\rtf1{\\fonttbl{\\f0 A\\'3bB;}}\\f0 x}",
       "{A;B/24}x"},
      {"undefined font", "{\\rtf1{\\fonttbl{\\f0 A;}}\\f7 x}", "{-/24}x"},
      {"equal formats make one run", "{\\rtf1{\\f1 a}{\\f1 b}\\b0 c}", "{-/24}abc"},
      {"format words without text leave no run", "{\\rtf1\\b\\fs40{\\f2\\b0}\\plain x}", "{-/24}x"},
  });
}

TEST(RtfReaderTest, DestinationsThatAreNotShown) {
  ExpectDocuments({
      {"ignorable destination", "{\\rtf1 a{\\*\\generator Foo 1.0;}b}", "{-/24}ab"},
      {"unknown ignorable with nested groups", "{\\rtf1 a{\\*\\zz {x{y}} \\par z}b}", "{-/24}ab"},
      {"colour table", "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}a}", "{-/24}a"},
      {"stylesheet", "{\\rtf1{\\stylesheet{\\s0 Normal;}}a}", "{-/24}a"},
      {"info", "{\\rtf1{\\info{\\title T}{\\author W}}a}", "{-/24}a"},
      {"picture", "{\\rtf1{\\pict\\pngblip 89504e47}a}", "{-/24}a"},
      {"field shows its result only", "{\\rtf1{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt link}}}",
       "{-/24}link"},
      {"binary data is skipped unparsed", "{\\rtf1{\\*\\blip\\bin3 }}}y}z}", "{-/24}z"},
      {"binary longer than the file", "{\\rtf1 a\\bin99999999999999999999 }}}", "{-/24}a"},
      {"destination word not at a group start is no destination", "{\\rtf1 a\\info b}", "{-/24}ab"},
  });
}

TEST(RtfReaderTest, MalformedInput) {
  std::string deep =
      "{\\rtf1 " + std::string(100000, '{') + "\\b x" + std::string(100000, '}') + "y}";
  std::string deepUnclosed = "{\\rtf1 " + std::string(200000, '{') + "\\fs30 x";
  ExpectDocuments({
      {"empty", "", ""},
      {"stray closing braces", "}}{\\rtf1 a}}b}", "{-/24}ab"},
      {"unclosed groups", "{\\rtf1 {\\b a", "{-/24/b}a"},
      {"only braces", "}}}{{{", ""},
      {"text outside any group", "a{\\b b}c", "{-/24}a{-/24/b}b{-/24}c"},
      {"deep nesting", deep, "{-/24/b}x{-/24}y"},
      {"deep nesting never closed", deepUnclosed, "{-/30}x"},
      {"huge size", "{\\rtf1\\fs99999999999999999999 a\\fs-5 b\\fs0 c}", "{-/800}a{-/2}bc"},
      {"huge font number", "{\\rtf1{\\fonttbl{\\f99999999999999 A;}}\\f99999999999999 x}",
       "{A/24}x"},
      {"huge bold parameter", "{\\rtf1\\b99999999999999999999 x}", "{-/24/b}x"},
      {"huge uc", "{\\rtf1\\uc99999999999\\u65 BCD}", "{-/24}A"},
      {"minus without digits is text", "{\\rtf1\\fs- x}", "{-/24}- x"},
      {"overlong control word", "{\\rtf1\\" + std::string(1000, 'a') + " x}", "{-/24}x"},
      {"header only", "{\\rtf", ""},
  });
}

TEST(RtfReaderTest, LooksLikeRtf) {
  EXPECT_TRUE(LooksLikeRtf("{\\rtf1 x}"));
  EXPECT_TRUE(LooksLikeRtf("{\\rtf"));
  EXPECT_FALSE(LooksLikeRtf(""));
  EXPECT_FALSE(LooksLikeRtf("{\\rt"));
  EXPECT_FALSE(LooksLikeRtf(" {\\rtf1}"));
  EXPECT_FALSE(LooksLikeRtf("KA KHA GA"));
}

// Quadratic behaviour shows at this size as minutes; linear reading takes well under a second.
TEST(RtfReaderTest, HostileInputsOfTenMegabytesReadInLinearTime) {
  const std::size_t size = 10 << 20;
  const struct {
    const char* name;
    std::string input;
  } cases[] = {
      {"opening braces", std::string(size, '{')},
      {"closing braces", std::string(size, '}')},
      {"alternating groups",
       [&] {
         std::string s;
         while (s.size() < size) s += "{\\b x}";
         return s;
       }()},
      {"control words",
       [&] {
         std::string s = "{\\rtf1 ";
         while (s.size() < size) s += "\\fs99999999999\\b\\u65 ";
         return s;
       }()},
      {"one long word", "{\\rtf1\\" + std::string(size, 'x')},
      {"one long number", "{\\rtf1\\fs" + std::string(size, '9')},
      {"font table entries",
       [&] {
         std::string s = "{\\rtf1{\\fonttbl";
         for (int i = 0; s.size() < size; ++i) s += "{\\f" + std::to_string(i) + " F;}";
         return s;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto start = std::chrono::steady_clock::now();
    RtfDocument doc = ReadRtf(c.input);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 10.0);
  }
}

TEST(CodepagesTest, MacRomanAndWindows1252) {
  const struct {
    unsigned char byte;
    char16_t macRoman;
    char16_t windows1252;
  } cases[] = {
      {0x00, 0x0000, 0x0000}, {0x41, 0x0041, 0x0041}, {0x7F, 0x007F, 0x007F},
      {0x80, 0x00C4, 0x20AC}, {0x81, 0x00C5, 0x0081}, {0x8A, 0x00E4, 0x0160},
      {0x9F, 0x00FC, 0x0178}, {0xA0, 0x2020, 0x00A0}, {0xCA, 0x00A0, 0x00CA},
      {0xDB, 0x20AC, 0x00DB}, {0xF0, 0xF8FF, 0x00F0}, {0xFF, 0x02C7, 0x00FF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    EXPECT_EQ(MacRomanToUnicode(c.byte), c.macRoman);
    EXPECT_EQ(Windows1252ToUnicode(c.byte), c.windows1252);
  }
}

TEST(CodepagesTest, EveryHighByteOfMacRomanIsDistinctAndNotAscii) {
  std::u16string seen;
  for (int b = 0x80; b <= 0xFF; ++b) {
    char16_t c = MacRomanToUnicode(static_cast<unsigned char>(b));
    EXPECT_GE(c, 0x80) << b;
    EXPECT_EQ(seen.find(c), std::u16string::npos) << b;
    seen.push_back(c);
  }
}

TEST(CodepagesTest, DecodeWindows1252KeepsEveryByte) {
  EXPECT_EQ(DecodeWindows1252(std::string("a\0\x80\xff", 4)),
            std::u16string(u"a\0\u20ac\u00ff", 4));
  EXPECT_EQ(DecodeWindows1252(""), u"");
}

}  // namespace
