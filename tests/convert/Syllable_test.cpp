// Cluster assembly, the table tries and the Latin fallback. With no tables,
// every cluster falls back to Latin, which shows exactly what was assembled.
#include <gtest/gtest.h>

#include "tests/support/Conversion.h"

namespace {

std::string Latin(const std::string& text) { return kGeneva + "(" + text + ")" + kTib; }

TEST(SyllableTest, ClustersAsAssembled) {
  ExpectBodies({},
               {
                   {"consonants then vowel", "KHYA ", Latin("KHYA") + "-"},
                   {"cluster before a delimiter", "K ", Latin("K") + "-"},
                   {"G with a subscript", "GYA ", Latin("GYA") + "-"},
                   {"G before '-' stops at the hyphen", "G-YAG",
                    Latin("G") + Latin("YA")},  // the last G is cut off by the end of the input
                   {"G, vowel, '-' joins three more", "GA-KI ", Latin("GA-KI") + "-"},
                   {"one A+ join", "SA+MA ", Latin("SA+MA") + "-"},
                   {"only two A+ joins", "SA+MA+NA+PA ", Latin("SA+MA+NA") + Latin("+PA") + "-"},
                   {"a NUL adds nothing", std::string("K\0HA ", 5), Latin("KHA") + "-"},
                   {"ten characters held whole", "BSGRKLMNPTA ", Latin("BSGRKLMNPTA") + "-"},
                   {"longer clusters held whole", std::string(40, 'K') + "A ",
                    Latin(std::string(40, 'K') + "A") + "-"},
                   {"every vowel letter after the cluster", "XYAI ", Latin("XYAI") + "-"},
               });
}

TEST(SyllableTest, TheEndOfTheInputInsideAClusterWritesNothingForIt) {
  ExpectBodies({{"Prefix.txt", "K k\nG g\n"}, {"Suffix.txt", "S s\n"}},
               {
                   {"last consonant", "KHY", ""},
                   {"closing A is last", "KA", ""},
                   {"G whose closing byte is last", "GI", ""},
                   {"earlier clusters stay", "KAS", "k"},
                   {"closing vowel other than A", "KI", "k"},
               });
}

TEST(SyllableTest, TheEndOfTheInputInsideLatinVowels) {
  ExpectBodies({{"Prefix.txt", "K k\n"}},
               {
                   // The vowel renderer then selects LTibetan again.
                   {"first cluster", "XI", "}{\\f3\\fs24 (XI}{\\f42\\fs48 "},
                   {"later cluster", "KAXI", "k}{\\f3\\fs24 (XI"},
               });
}

TEST(SyllableTest, TryOrders) {
  const TableFiles tables = {
      {"Prefix.txt", "K k\nBS P\nP p1\n"},
      {"Sanskrit.txt", "D+M D\nBS X\nSKR s1\n"},
      {"Xtras.txt", "XY x\nSKR x1\n"},
      {"Suffix.txt", "BS s\nNG n\nG e\n"},
  };
  ExpectBodies(tables, {
                           {"first cluster: prefix before suffix", "BSA ", "P-"},
                           {"after a vowel: suffix before prefix", "KABS ", "ks-"},
                           {"first cluster: Sanskrit", "D+MA ", "D-"},
                           {"first cluster: Sanskrit before Xtras", "SKRA ", "s1-"},
                           {"first cluster: Xtras", "XYA ", "x-"},
                           {"first cluster only in Suffix: LMantra", "NGA ",
                            "}{\\f44\\fs48 n}{\\f42\\fs48 -"},
                           {"after a vowel, only in Prefix", "KAPO ", "kp1(-"},
                           {"after a vowel, Sanskrit", "KAD+MA ", "kD-"},
                           {"after a vowel, none: Latin", "KAQA ", "k" + Latin("QA") + "-"},
                           {"after a vowel, in Suffix, font kept", "KAG,,", "ke!!"},
                       });
}

TEST(SyllableTest, AfterTwoJoinsTheVowelAndTheNextCluster) {
  ExpectBodies({{"Prefix.txt", "SA+MA+N N\n"}},
               {
                   {"A taken, '+' starts a cluster", "SA+MA+NA+PA ", "N" + Latin("+PA") + "-"},
               });
}

TEST(SyllableTest, LatinFallback) {
  ExpectBodies(
      {}, {
              {"small size", "(XA)", "}{\\f42\\fs36 }{\\f3\\fs20 (XA)}{\\f42\\fs36 }{\\f42\\fs48 "},
              {"LTibetan selected after it", "XA,", Latin("XA") + "!"},
              // After the G look-ahead a cluster can hold any byte; RTF specials are escaped.
              {"escaped specials", "GA-{I ", Latin("GA-\\{I") + "-"},
              {"escaped backslash", "GA-\\I ", Latin("GA-\\\\I") + "-"},
              {"high bytes verbatim", "\xe9\xffI ", Latin("\xe9\xffI") + "-"},
          });
}

// The host hears of every fallback, at the offset of the cluster's first byte;
// a cluster cut off by the end of the input is not written and not reported.
TEST(SyllableTest, LatinFallbackIsReportedWithItsOffset) {
  ConversionFixture fixture(TableFiles{{"Prefix.txt", "K k\n"}});
  RecordingHost host("", "");
  const std::string input = "XA KAQI GA-YU ZA+MAE,XI KAXY";
  const std::string doc = fixture.Convert(input, nullptr, &host);
  EXPECT_EQ((std::vector<std::string>{"0:X|A", "5:Q|I", "8:GA-Y|U", "14:ZA+M|AE", "21:X|I"}),
            host.noTable);
  ConversionFixture quiet(TableFiles{{"Prefix.txt", "K k\n"}});
  EXPECT_TRUE(BytesEqual(quiet.Convert(input), doc));
}

}  // namespace
