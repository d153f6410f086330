// The document level of the Unicode engine through the text path: ACIP in,
// code points out. The rows come from the conversion sheet; a row marked
// "silent:" is a case the sheet leaves open, with the reason for the choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "tests/support/UnicodeFixture.h"

namespace {

struct DocumentCase {
  const char* name;
  std::string input;
  std::u32string expected;
};

const DocumentCase kCases[] = {
    // Spaces and shads.
    {"a space after a syllable is the tsheg", "KA KHA", U"\u0F40\u0F0B\u0F41"},
    {"a space after a shad or a space stays", "KA, ,KHA", U"\u0F40\u0F0D \u0F0D\u0F41"},
    {"silent: two spaces after a syllable, a tsheg then a space", "KA  KHA",
     U"\u0F40\u0F0B \u0F41"},
    {"NGA before a shad takes the non-breaking tsheg", "DANG,", U"\u0F51\u0F44\u0F0C\u0F0D"},
    {"NGA with a vowel sign too", "NGO,", U"\u0F44\u0F7C\u0F0C\u0F0D"},
    {"not a subjoined NGA", "LNGA,", U"\u0F63\u0F94\u0F0D"},
    {"NGA, a space, a shad: the tsheg", "DANG ,", U"\u0F51\u0F44\u0F0B\u0F0D"},
    {"silent: only the first shad after NGA", "DANG, ,", U"\u0F51\u0F44\u0F0C\u0F0D \u0F0D"},
    {"a final GA keeps the space before its shad", "ZHIG ,", U"\u0F5E\u0F72\u0F42 \u0F0D"},
    {"a lone GA with E", "DGE ,", U"\u0F51\u0F42\u0F7A \u0F0D"},
    {"but not with U", "GU ,", U"\u0F42\u0F74\u0F0B\u0F0D"},
    {"a lone KA bare", "KA ,", U"\u0F40 \u0F0D"},
    {"a final GA before a shad that begins the next line", "ZHIG\n,", U"\u0F5E\u0F72\u0F42 \u0F0D"},
    {"silent: a final GA right before its shad: nothing between", "ZHIG,",
     U"\u0F5E\u0F72\u0F42\u0F0D"},
    {"silent: NGA before a shad on the next line is as with a space", "DANG\n,",
     U"\u0F51\u0F44\u0F0B\u0F0D"},
    {"silent: a space at the start stays a space", " KA", U" \u0F40"},
    {"silent: a space after the last syllable is its tsheg", "KA ", U"\u0F40\u0F0B"},

    // Line ends.
    {"a block of lines becomes one line: after a syllable a tsheg", "KA\nKHA",
     U"\u0F40\u0F0B\u0F41"},
    {"after a shad a space", "KA,\nKHA", U"\u0F40\u0F0D \u0F41"},
    {"silent: a blank line between blocks stays; a block ends as a woodblock line does, with "
     "the tsheg after its last syllable",
     "KA\n\nKHA", U"\u0F40\u0F0B\n\n\u0F41"},
    {"silent: the last line end stays, after the tsheg as at a block's end", "KA\n",
     U"\u0F40\u0F0B\n"},
    {"silent: a final GA at a block's end takes the tsheg", "ZHIG\n\nKA",
     U"\u0F5E\u0F72\u0F42\u0F0B\n\n\u0F40"},
    {"silent: but not before a shad that begins the next block: the line end is its space",
     "ZHIG\n\n,", U"\u0F5E\u0F72\u0F42\n\n\u0F0D"},
    {"silent: NGA at a block's end before a shad: the tsheg, as with a space", "DANG\r\n\r\n,",
     U"\u0F51\u0F44\u0F0B\r\n\r\n\u0F0D"},
    {"CRLF is kept (silent: with the tsheg at a block's end)", "KA\r\nKHA\r\n\r\nGA\r\n",
     U"\u0F40\u0F0B\u0F41\u0F0B\r\n\r\n\u0F42\u0F0B"
     U"\r\n"},
    {"a line of only spaces is not blank", "KA\n \nKHA", U"\u0F40\u0F0B \u0F41"},
    {"silent: a line that ends in a space joins with that space alone", "KA \nKHA",
     U"\u0F40\u0F0B\u0F41"},
    {"a line end inside a comment is kept", "KA [#ONE\nTWO] KHA",
     U"\u0F40\u0F0B[#ONE\nTWO] \u0F41"},
    {"silent: a lone CR is a line end too", "KA\r\rKHA", U"\u0F40\u0F0B\r\r\u0F41"},

    // Marks and digits.
    {"the dot", "KA.KHA", U"\u0F40\u0F0C\u0F41"},
    {"digits", "1234", U"\u0F21\u0F22\u0F23\u0F24"},
    {"silent: a space after digits stays a space", "12 KA", U"\u0F21\u0F22 \u0F40"},
    {"yig mgo", "*", U"\u0F04\u0F05"},
    {"yig mgo with the extra mark", "#", U"\u0F04\u0F05\u0F05"},
    {"rin chen spungs shad", ";", U"\u0F11"},
    {"shad with dots", "`", U"\u0F08"},
    {"Tibetan parentheses", "/KA/", U"\u0F3C\u0F40\u0F3D"},
    {"che mgo before a syllable", "^SKYABS", U"\u0F38\u0F66\u0F90\u0FB1\u0F56\u0F66"},
    {"paluta", "&", U"\u0F85"},
    {"virama after a syllable", "PHAt\\", U"\u0F55\u0F4A\u0F84"},
    {"silent: a space after the virama is the syllable's tsheg", "PHAt\\ KA",
     U"\u0F55\u0F4A\u0F84\u0F0B\u0F40"},
    {"an opening", "*, ,KA", U"\u0F04\u0F05\u0F0D \u0F0D\u0F40"},

    // Passages: plain text keeps their marks.
    {"small passage", "KA (KHA) GA", U"\u0F40\u0F0B(\u0F41)\u0F0B\u0F42"},
    {"small passage in angle brackets", "<KA>", U"<\u0F40>"},
    {"bold passage", "_KA_", U"_\u0F40_"},
    {"silent: the marks leave NGA's shad rule as it was", "(DANG),", U"(\u0F51\u0F44)\u0F0C\u0F0D"},

    // Pass-through.
    {"a comment", "[#A COMMENT]", U"[#A COMMENT]"},
    {"an illegible syllable", "[?]", U"[?]"},
    {"a reading suggested for the syllable before", "BA[*PA?]", U"\u0F56[*PA?]"},
    {"silent: a space before a comment is the syllable's tsheg", "ZUGS [*GZUGS?] LA",
     U"\u0F5F\u0F74\u0F42\u0F66\u0F0B[*GZUGS?] \u0F63"},
    {"braces are dropped", "KA {NOTE} KHA", U"\u0F40\u0F0BNOTE \u0F41"},
    {"a folio marker", "@12A KA", U"@12A \u0F40"},
    {"a folio marker with zeros", "@012B", U"@012B"},
    {"a folio marker with a line", "@12A.3 KA", U"@12A.3 \u0F40"},
    {"silent: a dot after a marker without a line is the mark", "@12A.KA", U"@12A\u0F0C\u0F40"},
    {"silent: a marker right before a mark", "@080A*,", U"@080A\u0F04\u0F05\u0F0D"},
    {"a folio side", "@1A *, ,SHES PHYIN KA PA BZHUGS SO, ,\n\n@1B",
     U"@1A \u0F04\u0F05\u0F0D \u0F0D\u0F64\u0F7A\u0F66\u0F0B\u0F55\u0FB1\u0F72\u0F53\u0F0B"
     U"\u0F40\u0F0B\u0F54\u0F0B\u0F56\u0F5E\u0F74\u0F42\u0F66\u0F0B\u0F66\u0F7C\u0F0D \u0F0D"
     U"\n\n@1B"},

    // Slips: reported, and kept or dropped as the warnings say.
    {"silent: an unknown symbol is kept as it is", "KA ? KHA", U"\u0F40\u0F0B? \u0F41"},
    // Inside a syllable it parts it, as an unknown symbol would: the letters
    // on its two sides never merge into another letter.
    {"silent: a control byte is dropped, inside a syllable too",
     "SNG\x01"
     "A MA",
     U"\u0F66\u0F94\u0F68\u0F0B\u0F58"},
    {"T, a control byte, SA: no TSHA", "T\x1BSA", U"\u0F4F\u0F66"},
    {"D, a byte past ASCII, ZVO: no DZA", "D\xE9ZVO", U"\u0F51\u0F5F\u0FAD\u0F7C"},
    {"SN, a control byte, YE: no NYA", "SN\x01YE", U"\u0F66\u0FA3\u0F61\u0F7A"},
    {"silent: a byte past ASCII is dropped", "KA\xE9 KHA", U"\u0F40\u0F0B\u0F41"},
    {"silent: a digit inside a syllable is a digit", "TO9 ,", U"\u0F4F\u0F7C\u0F29 \u0F0D"},
    // A bracket not closed in its block is a stray symbol: the text after it
    // is read as Tibetan, as without it.
    {"silent: an unclosed comment is a stray '['", "[#OPEN\n\nKA",
     U"[\u0F04\u0F05\u0F05\u0F68\u0F7C\u0F54\u0F7A\u0F53\u0F0B\n\n\u0F40"},
    {"silent: so is a '[' inside an unclosed one", "KA [X [Y] KA",
     U"\u0F40\u0F0B[X\u0F0B[Y] \u0F40"},
    {"silent: and an unclosed '{'", "{NOTE KA", U"{\u0F53\u0F7C\u0F4F\u0F7A\u0F0B\u0F40"},
    {"silent: a closed comment holds a nested one", "[a[b]c] KA", U"[a[b]c] \u0F40"},
    // Combining marks with no letter: the dotted circle they are shown on
    // is no text.
    {"silent: a lone virama", "KA \\", U"\u0F40\u0F0B\u0F84"},
    {"silent: a lone visarga", "KA :", U"\u0F40\u0F0B\u0F7F"},
    {"silent: a tab is a space", "KA\tKHA", U"\u0F40\u0F0B\u0F41"},
    {"an empty input", "", U""},
};

TEST(UnicodeDocumentTest, SheetExamples) {
  for (const DocumentCase& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Shown(c.expected), Shown(DecodeUtf8(RunUnicode(c.input).output)));
  }
}

// The closing bracket is looked for past the block of input in hand, and
// within a bound: a comment that reaches past it is read as one, as before.
TEST(UnicodeDocumentTest, ClosingBracketsAreLookedForToTheEndOfTheBlock) {
  const std::string filler(64 * 1024 - 3, 'K');  // a syllable up to the block's last bytes
  struct Case {
    const char* name;
    std::string input;
    std::string tail;  // the output's end, UTF-8
    bool stray;
  };
  const Case cases[] = {
      {"closed in the next block", filler + " [a\nb] KA", "[a\nb] \u0F40", false},
      {"unclosed, the block ends in the next", filler + " [a\n\nKA", "[\u0F68\u0F0B\n\n\u0F40",
       true},
      // However far ahead: the same as in a short block.
      {"closed far ahead", "KA [" + std::string(100000, 'a') + "] KA",
       std::string(20, 'a') + "] \u0F40", false},
      {"unclosed far ahead: a stray", "KA [" + std::string(100000, 'K') + "A\n\nKA", "\n\n\u0F40",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const UnicodeRun run = RunUnicode(c.input);
    EXPECT_TRUE(run.output.ends_with(c.tail)) << run.output.substr(run.output.size() - 20);
    bool strayWarned = false;
    for (const Warning& w : run.warnings)
      strayWarned |= w.what.find("with no ']'") != std::string::npos;
    EXPECT_EQ(c.stray, strayWarned);
  }
}

// Which brackets are strays, by looking ahead afresh from each one outside a
// comment as the rule says: the reader answers later brackets from what an
// earlier look-ahead passed, and must find the same. Offsets of the strays.
std::vector<std::int64_t> StraysByLookingAhead(const std::string& in) {
  auto isEnd = [](char c) { return c == '\n' || c == '\r'; };
  // From just after an opening bracket at depth 1: where its comment ends
  // (the closing byte, or the first line end of a blank line), and whether
  // it closed there.
  auto scan = [&](std::size_t from, char open, std::size_t* at) {
    const char close = open == '[' ? ']' : '}';
    const std::size_t end = in.size();
    int depth = 1;
    for (std::size_t j = from; j < end; ++j) {
      *at = j;
      if (in[j] == open) ++depth;
      if (in[j] == close && --depth == 0) return 1;
      if (!isEnd(in[j])) continue;
      if (in[j] == '\r' && j + 1 < end && in[j + 1] == '\n') ++j;
      if (j + 1 == end || isEnd(in[j + 1])) return 0;
    }
    *at = end;
    return 0;
  };
  std::vector<std::int64_t> strays;
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '[' && in[i] != '{') continue;
    std::size_t at = 0;
    if (scan(i + 1, in[i], &at) == 0) {
      strays.push_back(static_cast<std::int64_t>(i));
    } else {
      i = at;
    }
  }
  return strays;
}

TEST(UnicodeDocumentTest, StrayBracketsAreTheSameAsByLookingAheadFromEach) {
  std::mt19937 random(17);
  const std::string alphabets[] = {"[]{}K A\n", "[[[]K \n\r", "{{}GA \n\n", "[]{\r\n\n"};
  for (int round = 0; round < 300; ++round) {
    const std::string& alphabet = alphabets[round % std::size(alphabets)];
    std::string input;
    const std::size_t size = 20 + random() % 3000;
    while (input.size() < size) {
      // Now and then a long line: past the bytes a look-ahead has in hand.
      if (random() % 500 == 0) input += std::string(17000, 'K');
      input += alphabet[random() % alphabet.size()];
    }
    std::vector<std::int64_t> strays;
    for (const Warning& w : RunUnicode(input).warnings) {
      if (w.what.find("before the end of its block") != std::string::npos) {
        strays.push_back(w.offset);
      }
    }
    ASSERT_EQ(StraysByLookingAhead(input), strays) << "round " << round;
  }
}

}  // namespace
