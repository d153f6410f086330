// Punctuation marks, digits and page markers.
#include <gtest/gtest.h>

#include "tests/support/Conversion.h"

namespace {

// Checks how single marks convert and how they change the bytes around them. K is a prefix glyph
// and NG a suffix glyph, so a row can show what a mark does after either. Many marks switch to
// another font group and back to kTib, and the expected strings spell out both switches. A space
// or comma has no fixed output: it depends on what stands before it and, after ']', on what
// follows.
const TableFiles kTables = {{"Prefix.txt", "K k\n"}, {"Suffix.txt", "NG r\n"}};

TEST(MarksTest, FixedGlyphs) {
  // '/' alternates between "[" and "]" by a state that letters do not reset, so "/KA/" closes with
  // "]".
  ExpectBodies(
      kTables,
      {
          {"asterisk", "*", ")"},
          {"hash", "#", ")\xe2"},
          {"colon", ":", "\xad"},
          {"caret", "^", "7"},
          {"grave", "`", "_"},
          {"0xB4", "\xb4", "_"},
          {"backslash", "\\", kExt + "\x9e" + kTib},
          {"semicolon", ";", kExt + "!" + kTib},
          {"full stop", ".", kGeneva + "." + kTib},
          {"slashes alternate", "///", kExt + "[" + kTib + kExt + "]" + kTib + kExt + "[" + kTib},
          {"slashes count across text", "/KA/", kExt + "[" + kTib + "k" + kExt + "]" + kTib},
      });
}

TEST(MarksTest, ClauseMark) {
  // After NG a "-" goes before "!", and "KANG ," gives the same single "-" as "KANG,". N is in
  // neither table, so it falls back to Latin "(N)".
  ExpectBodies(kTables,
               {
                   {"after NG", "KANG,", "kr-!"},
                   {"after NG and a space", "KANG ,", "kr-!"},
                   {"after KA", "KA,", "k!"},
                   {"first byte", ",", "!"},
                   {"second byte", "K,", "k!"},
                   {"two with a space", "KA, ,", "k! !"},
                   {"N then G but not adjacent", "KAN ,", "k}{\\f3\\fs24 (N)" + kTib + "-!"},
               });
}

TEST(MarksTest, Hyphens) {
  ExpectBodies(kTables, {
                            {"double", "K--K,", "k" + kGeneva + "--" + kTib + "k!"},
                            {"single in LTibetan writes nothing", "K-K,", "kk!"},
                        });
}

TEST(MarksTest, Digits) {
  // A comma right after a digit becomes ")" inside the digit's Geneva group instead of "!". In
  // "12," only the 2 takes it, as each digit has its own group.
  ExpectBodies(kTables, {
                            {"digit and comma", "1,", kGeneva + "1)" + kTib},
                            {"two digits", "12,", kGeneva + "1" + kTib + kGeneva + "2)" + kTib},
                            {"digit then space", "1 K,", kGeneva + "1" + kTib + " k!"},
                        });
}

TEST(MarksTest, ClosingBracketAndQuestionMark) {
  // The byte after the space decides: before a letter the space becomes "-" in LTibetan, before a
  // comma it stays a space inside the Geneva group.
  ExpectBodies(kTables, {
                            {"] space letter", "] K,", kGeneva + "]" + kTib + "-k!"},
                            {"] space comma", "] ,", kGeneva + "] " + kTib + "!"},
                            {"] letter", "]K,", kGeneva + "]" + kTib + "k!"},
                            {"? letter", "?K,", kGeneva + "?" + kTib + "k!"},
                            {"?] space letter", "?] K,", kGeneva + "?]" + kTib + "-k!"},
                            {"?] comma", "?],", kGeneva + "?]" + kTib + "!"},
                            {"suggested reading", "KA[*K?],",
                             "k" + kGeneva + "[" + kTib + "k" + kGeneva + "?]" + kTib + "!"},
                        });
}

TEST(MarksTest, PageMarkers) {
  // A space or CR ends the marker and gives "-". A bare LF does not: it only switches to LTibetan
  // and back, and the A after it still belongs to the marker.
  ExpectBodies(kTables,
               {
                   {"marker then space", "@12A K,", kGeneva + "@12A" + kTib + "-k!"},
                   {"marker then CR LF", "@1A\r\nK,", kGeneva + "@1A" + kTib + "-\\par k!"},
                   {"bare LF inside stays Geneva", "@1\nA K,",
                    kGeneva + "@1" + kTib + kGeneva + "A" + kTib + "-k!"},
                   {"specials escaped", "@{1}\\ K,", kGeneva + "@\\{1\\}\\\\" + kTib + "-k!"},
               });
}

}  // namespace
