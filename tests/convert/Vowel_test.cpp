// Vowel signs, chosen by the glyph they follow.
#include <gtest/gtest.h>

#include "tests/support/Conversion.h"

namespace {

// K, G, P, C and T end in glyphs of the caret, dollar (and alternative-sign),
// percent, ampersand sets and of none of them.
const TableFiles kTables = {
    {"Prefix.txt", "K k\nG g\nP p\nC \x82\nT )\nH' \xf0\n"},
    {"Suffix.txt", "NG r\n"},
};

TEST(VowelTest, SingleVowels) {
  ExpectBodies(kTables, {
                            {"A has no sign", "KA,", "k!"},
                            {"E", "KE,", "k*!"},
                            {"E after g", "GE,", "g\xa1!"},
                            {"I", "KI,", "k#!"},
                            {"I after g", "GI,", "g\xdc!"},
                            {"O", "KO,", "k(!"},
                            {"O after g", "GO,", "g\xe1!"},
                            {"U after g", "GU,", "g$!"},
                            {"U after p", "PU,", "p%!"},
                            {"U after k", "KU,", "k^!"},
                            {"U after 130", "CU,", "\x82&!"},
                            {"U after a glyph of no set", "TU,", ")^!"},
                            {"reversed gigu", "Ki,", "k\xcb!"},
                            {"lone m writes nothing and ends", "Km,", "k!"},
                        });
}

TEST(VowelTest, TwoLetterVowels) {
  ExpectBodies(
      kTables,
      {
          {"EE", "KEE,", "k\xcc!"},
          {"OO", "KOO,", "k\xcd!"},
          {"AE: the second letter counts", "KAE,", "k\xcc!"},
          {"IO", "KIO,", "k\xcd!"},
          {"Ii", "KIi,", "kL!"},
          {"Am", "KAm,", "k=!"},
          {"Em", "KEm,", "k\x87!"},
          {"Im", "KIm,", "k\x86!"},
          {"Om", "KOm,", "k(\xb1!"},
          {"Om after g", "GOm,", "g(\xb1!"},
          {"AI ends the syllable at the I", "KAI,", "k}{\\f3\\fs24 (I)}{\\f42\\fs48 !"},
          {"mm ends the syllable at the second m", "Kmm,", "k}{\\f3\\fs24 (m)}{\\f42\\fs48 !"},
          {"at most two letters", "KEEm,", "k\xcc}{\\f3\\fs24 (m)}{\\f42\\fs48 !"},
      });
}

TEST(VowelTest, UWithAnusvaraLooksBack) {
  ExpectBodies(kTables, {
                            {"H' before the U", "H'Um,", "\xf0P!"},
                            {"other bytes: anusvara and the U sign", "KA KUm,", "k-k=^!"},
                            {"no U sign for a glyph of no set", "KA TUm,", "k-)=!"},
                            {"one byte before the U", "KUm,", "k=^!"},
                            {"look-back leaves the input after the m", "KA KUmKA,", "k-k=^k!"},
                        });
}

TEST(VowelTest, LTibetanIsSelectedBeforeTheSign) {
  ExpectBodies(
      kTables,
      {
          {"after LMantra, with a vowel", "NGA,", "}{\\f44\\fs48 r}{\\f42\\fs48 !"},
          {"after LMantra, no vowel", "NG,", "}{\\f44\\fs48 r}{\\f42\\fs48 -!"},
          {"small size", "(NGE)", "}{\\f42\\fs36 }{\\f44\\fs36 r}{\\f42\\fs36 *}{\\f42\\fs48 "},
      });
}

}  // namespace
