// EWTS read back by the strict reader gives the code points of the plain
// text, on documents made at random from the grammar: native syllables,
// Sanskrit stacks, punctuation, comments, markers, passages and slips.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/EwtsReader.h"
#include "tests/support/UnicodeFixture.h"

namespace {

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    words.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// Stacks of Tibetan spelling, with and without the prefixes that fit some.
constexpr std::string_view kStacks =
    "K KH G NG C CH J NY T TH D N P PH B M TZ TS DZ W ZH Z ' Y R L SH S H RK RG RNG RJ RNY RT RD "
    "RN RB RM RTZ RDZ LK LG LNG LC LJ LT LD LP LB LH SK SG SNG SNY ST SD SN SP SB SM STZ KY KHY GY "
    "PY PHY BY MY RKY RGY RMY SKY SGY SPY SBY SMY KR KHR GR TR THR DR NR PR PHR BR MR SR HR SKR "
    "SGR SPR SBR SMR KL GL BL ZL RL SL KV KHV GV CV NYV TV DV TZV TSV ZHV ZV RV LV SHV SV HV GRV "
    "RGV DRV PHYV RTZV";
constexpr std::string_view kPrefixes = "G D B M '";
constexpr std::string_view kSuffixes = "G NG D N B M ' R L S GS NGS BS MS ND RD LD";
constexpr std::string_view kEndings = "'I 'U 'O 'AM 'ANG 'IS";
constexpr std::string_view kVowels = "A A A I U E O";
// Letters of Sanskrit words, and their vowels and marks.
constexpr std::string_view kLetters =
    "K KH G GH NG C CH J NY t th d dH n T TH D DH N P PH B BH M TZ TS DZ DZH W Z ' Y R L SH sh "
    "Ksh S H V A";
constexpr std::string_view kSanskritVowels = "A I U E O EE OO 'A 'I 'U i 'i A A A";
constexpr std::string_view kMarks = "m : o \\";
// Whatever else a document holds, slips too.
constexpr std::string_view kOthers[] = {
    " ",       " ",        " ",       ",",  ", ,",       ",,",   ",,,",    "\n",    "\r\n",
    "\n\n",    "\r\n\r\n", ".",       "*",  "#",         ";",    "`",      "/",     "^",
    "&",       "\\",       "12",      "0",  "[#A NOTE]", "[?]",  "[*PA?]", "{B C}", "[DD]",
    "[A[B]C]", "{}",       "[OPEN\n", "]",  "}",         "@12A", "@012B",  "@3A.4", "@X",
    "(",       ")",        "<",       ">",  "_",         "\t",   "\x01",   "\x80",  "?",
    "=",       "$",        "%",       "  ", ", ",        " ,",   "\n \n",  "FA",    "Q",
    "KA-",     "+KA",      "K+",      "-",  "kha",       "xA",   "AI",     "I",     "'",
};

class Generator {
 public:
  explicit Generator(unsigned seed) : random(seed) {}

  std::string Document(int pieces) {
    std::string doc;
    for (int i = 0; i < pieces; ++i) {
      const int kind = Below(10);
      if (kind < 5) {
        doc += Native();
      } else if (kind < 7) {
        doc += Sanskrit();
      } else if (kind < 8) {
        doc += Soup();
      } else {
        doc += kOthers[Below(std::size(kOthers))];
      }
      if (Below(3) != 0) doc += Below(6) == 0 ? "," : " ";
    }
    return doc;
  }

 private:
  int Below(std::size_t n) { return static_cast<int>(random() % n); }
  std::string_view Pick(std::string_view list) {
    const std::vector<std::string_view> words = Words(list);
    return words[Below(words.size())];
  }

  std::string Native() {
    std::string s;
    if (Below(3) == 0) s += Pick(kPrefixes);
    if (Below(8) == 0) s += "-";
    s += Pick(kStacks);
    s += Pick(kVowels);
    if (Below(2) == 0) s += Pick(kSuffixes);
    if (Below(6) == 0) s += Pick(kEndings);
    if (Below(12) == 0) {
      s += "-";
      s += Pick(kStacks);
      s += Pick(kVowels);
    }
    return s;
  }

  std::string Sanskrit() {
    std::string s;
    const int stacks = 1 + Below(3);
    for (int i = 0; i < stacks; ++i) {
      const int letters = 1 + Below(3);
      for (int k = 0; k < letters; ++k) {
        if (k > 0 && Below(3) == 0) s += '+';
        s += Pick(kLetters);
      }
      s += Pick(kSanskritVowels);
      if (Below(5) == 0) s += Pick(kMarks);
    }
    if (Below(3) == 0) s += Pick(kLetters);
    if (Below(4) == 0) s += Pick(kLetters);
    return s;
  }

  // Syllable bytes at random: slips of every kind, and long runs.
  std::string Soup() {
    static constexpr std::string_view kBytes = "AEIOUKGNCJTDPBMZSHRLYW'+-:aeioukgtdnshmx";
    std::string s;
    const int n = Below(8) == 0 ? 70 : 1 + Below(8);
    for (int i = 0; i < n; ++i) s += kBytes[Below(kBytes.size())];
    return s;
  }

  std::mt19937 random;
};

// Where two readings part, shown with a little before.
std::string FirstDifference(std::u32string_view want, std::u32string_view got) {
  std::size_t i = 0;
  while (i < want.size() && i < got.size() && want[i] == got[i]) ++i;
  const std::size_t from = i < 8 ? 0 : i - 8;
  return "at " + std::to_string(i) + ": want " + Shown(want.substr(from, 24)) + "\n got " +
         Shown(got.substr(from, 24));
}

#ifndef EWTS_SEEDS
#define EWTS_SEEDS 200
#endif
constexpr unsigned kSeeds = EWTS_SEEDS;

TEST(EwtsRoundTripTest, GeneratedDocumentsReadBack) {
  for (unsigned seed = 1; seed <= kSeeds; ++seed) {
    SCOPED_TRACE(seed);
    const std::string acip = Generator(seed).Document(400);
    const std::u32string text = DecodeUtf8(RunUnicode(acip).output);
    const std::string ewts = RunUnicode(acip, UnicodeFormat::kEwts).output;
    const EwtsReading back = ReadEwts(ewts);
    ASSERT_EQ("", back.error) << "at " << back.errorAt << " of\n" << ewts;
    ASSERT_EQ(Shown(text), Shown(back.text)) << FirstDifference(text, back.text) << "\n" << acip;
  }
}

// The same warnings as the plain text, in the same words and places.
TEST(EwtsRoundTripTest, SameWarningsAsText) {
  const std::string acip = Generator(99).Document(400);
  const UnicodeRun text = RunUnicode(acip);
  const UnicodeRun ewts = RunUnicode(acip, UnicodeFormat::kEwts);
  ASSERT_FALSE(text.warnings.empty());
  ASSERT_EQ(text.warnings.size(), ewts.warnings.size());
  for (std::size_t i = 0; i < text.warnings.size(); ++i) {
    EXPECT_EQ(text.warnings[i].offset, ewts.warnings[i].offset);
    EXPECT_EQ(text.warnings[i].what, ewts.warnings[i].what);
    EXPECT_EQ(text.warnings[i].text, ewts.warnings[i].text);
  }
  EXPECT_EQ(text.statuses, ewts.statuses);
}

}  // namespace
