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
                   {"G before '-' stops at the hyphen", "G-YAG,",
                    Latin("G") + Latin("YA") + Latin("G") + "!"},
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
                           {"first cluster only in Suffix: LMantra", "NGA K",
                            "}{\\f44\\fs48 n}{\\f42\\fs48 -k"},
                           {"after a vowel, only in Prefix", "KAPO ", "kp1(-"},
                           {"after a vowel, Sanskrit", "KAD+MA ", "kD-"},
                           {"after a vowel, none: Latin", "KAQA ", std::string("k").append(Latin("QA")) + "-"},
                           {"after a vowel, in Suffix, font kept", "KAG,,", "ke!!"},
                       });
}

TEST(SyllableTest, AfterTwoJoinsTheVowelAndTheNextCluster) {
  ExpectBodies({{"Prefix.txt", "SA+MA+N N\n"}},
               {
                   {"A taken, '+' starts a cluster", "SA+MA+NA+PA ", std::string("N").append(Latin("+PA")) + "-"},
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

// The host hears of every fallback, at the offset of the cluster's first byte,
// also of a cluster that the end of the input closes.
TEST(SyllableTest, LatinFallbackIsReportedWithItsOffset) {
  ConversionFixture fixture(TableFiles{{"Prefix.txt", "K k\n"}});
  RecordingHost host("", "");
  const std::string input = "XA KAQI GA-YU ZA+MAE,XI KAXY";
  const std::string doc = fixture.Convert(input, nullptr, &host);
  EXPECT_EQ(
      (std::vector<std::string>{"0:X|A", "5:Q|I", "8:GA-Y|U", "14:ZA+M|AE", "21:X|I", "26:XY|"}),
      host.noTable);
  ConversionFixture quiet(TableFiles{{"Prefix.txt", "K k\n"}});
  EXPECT_TRUE(BytesEqual(quiet.Convert(input), doc));
}

}  // namespace
