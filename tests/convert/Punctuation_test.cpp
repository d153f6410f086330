// Spaces and line breaks: the syllable mark, paragraph marks, the G rules.
#include <gtest/gtest.h>

#include "tests/support/Conversion.h"

namespace {

// Checks when a space or line break writes the syllable mark "-", a plain space, or nothing. G is
// in both tables with different glyphs, so "g" or "e" in the output tells whether it was converted
// as a prefix or a suffix. That role, together with the next byte, decides the result in the rows
// below.
const TableFiles kTables = {
    {"Prefix.txt", "K k\nG g\n"},
    {"Suffix.txt", "G e\nNG r\n"},
};

TEST(PunctuationTest, LineBreaks) {
  // After a suffix G the first byte of the next line decides: "KAG\r\n," gives no mark,
  // "KAG\r\nK," gives one. After GA the mark is written before a letter, and an empty line adds
  // only "\\par ".
  ExpectBodies(kTables, {
                            {"after a syllable", "KA\r\nKA\r\n", "k-\\par k-\\par "},
                            {"empty line", "KA\r\n\r\nK,", "k-\\par \\par k!"},
                            {"after NG", "KANG\r\nK,", "kr-\\par k!"},
                            {"after GA: the mark", "GA\r\nK,", "g-\\par k!"},
                            {"after AG, next line a delimiter", "KAG\r\n,", "ke\\par !"},
                            {"after AG, next line a letter", "KAG\r\nK,", "ke-\\par k!"},
                            {"after AG, CR alone, next a letter", "KAG\rK,", "ke-\\par k!"},
                            {"after AG, CR alone, next a delimiter", "KAG\r,", "ke\\par !"},
                            {"first byte", "\r\nK,", kGeneva + "\\par " + kTib + "k!"},
                            {"G as first byte", "G\r\nK,", "g-\\par k!"},
                            {"bare LF: no mark", "KA\nKA,", "kk!"},
                            {"end-of-file mark: no glyph", "K\x1aK,", "kk!"},
                        });
}

TEST(PunctuationTest, Spaces) {
  // Before a comma, G keeps both mark and space: "GA ," gives "g- !". "KANGA ," does the same,
  // while "K, K," keeps the space without a mark.
  ExpectBodies(kTables, {
                            {"two spaces", "KA  K,", "k- k!"},
                            {"after NG", "KANG K,", "kr-k!"},
                            {"after AG before ','", "KAG ,", "ke- !"},
                            {"after AG before a letter", "KAG K,", "ke-k!"},
                            {"after GA before ','", "GA ,", "g- !"},
                            {"after GA before '['", "GA [a],", "g-" + kGeneva + "[a]" + kTib + "!"},
                            {"after NGA before ','", "KANGA ,", "kr- !"},
                            {"after ','", "K, K,", "k! k!"},
                            {"first byte", " K,", kGeneva + " " + kTib + "k!"},
                            {"G as first byte", "G ,", "g- !"},
                            {"vowel as first byte", "A ,", "}{\\f3\\fs24 (A)" + kTib + "-!"},
                        });
}

}  // namespace
