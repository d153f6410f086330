// EWTS: every example of the transliteration sheet (ACIP to EWTS, and the
// EWTS read back to the code points of the plain text), the document
// around the syllables, and the strict reader the checks rely on.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/support/EwtsReader.h"
#include "tests/support/UnicodeFixture.h"
#include "unicode/EwtsSpelling.h"

namespace {

std::string Repeated(std::string_view s, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += s;
  return out;
}

std::string Spelled(std::u32string_view text) {
  std::string out;
  SpellEwts(text, nullptr, &out);
  return out;
}

// The code points ewts reads back to, or the reader's error.
std::string ReadBack(const std::string& ewts) {
  const EwtsReading r = ReadEwts(ewts);
  if (!r.error.empty()) return "error at " + std::to_string(r.errorAt) + ": " + r.error;
  return Shown(r.text);
}

// ACIP, its EWTS, and the code points that EWTS reads back to (those of the
// plain text too); no ACIP: the spelling of the code points alone.
const struct {
  const char* acip;
  const char* ewts;
  std::u32string_view points;
} kSheet[] = {
    {"KA", "ka", U"\u0F40"},
    {"KHA", "kha", U"\u0F41"},
    {"GA", "ga", U"\u0F42"},
    {"NGA", "nga", U"\u0F44"},
    {"CA", "ca", U"\u0F45"},
    {"CHA", "cha", U"\u0F46"},
    {"JA", "ja", U"\u0F47"},
    {"NYA", "nya", U"\u0F49"},
    {"TA", "ta", U"\u0F4F"},
    {"THA", "tha", U"\u0F50"},
    {"DA", "da", U"\u0F51"},
    {"NA", "na", U"\u0F53"},
    {"PA", "pa", U"\u0F54"},
    {"PHA", "pha", U"\u0F55"},
    {"BA", "ba", U"\u0F56"},
    {"MA", "ma", U"\u0F58"},
    {"TZA", "tsa", U"\u0F59"},
    {"TSA", "tsha", U"\u0F5A"},
    {"DZA", "dza", U"\u0F5B"},
    {"WA", "wa", U"\u0F5D"},
    {"ZHA", "zha", U"\u0F5E"},
    {"ZA", "za", U"\u0F5F"},
    {"'A", "'a", U"\u0F60"},
    {"YA", "ya", U"\u0F61"},
    {"RA", "ra", U"\u0F62"},
    {"LA", "la", U"\u0F63"},
    {"SHA", "sha", U"\u0F64"},
    {"SA", "sa", U"\u0F66"},
    {"HA", "ha", U"\u0F67"},
    {"A", "a", U"\u0F68"},
    {"tA", "Ta", U"\u0F4A"},
    {"thA", "Tha", U"\u0F4B"},
    {"dA", "Da", U"\u0F4C"},
    {"nA", "Na", U"\u0F4E"},
    {"shA", "Sha", U"\u0F65"},
    {"dHA", "D+ha", U"\u0F4C\u0FB7"},
    {"GHA", "g+ha", U"\u0F42\u0FB7"},
    {"DHA", "d+ha", U"\u0F51\u0FB7"},
    {"BHA", "b+ha", U"\u0F56\u0FB7"},
    {"DZHA", "dz+ha", U"\u0F5B\u0FB7"},
    {"KshA", "k+Sha", U"\u0F40\u0FB5"},
    {"KSHA", "k+sha", U"\u0F40\u0FB4"},
    {"GRVA", "grwa", U"\u0F42\u0FB2\u0FAD"},
    {"BCVA", "bcwa", U"\u0F56\u0F45\u0FAD"},
    {"K+WA", "k+Wa", U"\u0F40\u0FBA"},
    {"R+WA", "R+Wa", U"\u0F6A\u0FBA"},
    {"KAR+YA", "kaR+Ya", U"\u0F40\u0F6A\u0FBB"},
    {"DARSHA", "daR+sha", U"\u0F51\u0F6A\u0FB4"},
    {"R+shA", "R+Sha", U"\u0F6A\u0FB5"},
    {"RVA", "rwa", U"\u0F62\u0FAD"},
    {"Y+RA", "y+ra", U"\u0F61\u0FB2"},
    {"KI", "ki", U"\u0F40\u0F72"},
    {"KU", "ku", U"\u0F40\u0F74"},
    {"KE", "ke", U"\u0F40\u0F7A"},
    {"KO", "ko", U"\u0F40\u0F7C"},
    {"KEE", "kai", U"\u0F40\u0F7B"},
    {"KOO", "kau", U"\u0F40\u0F7D"},
    {"K'A", "kA", U"\u0F40\u0F71"},
    {"K'I", "kI", U"\u0F40\u0F71\u0F72"},
    {"K'E", "kA+e", U"\u0F40\u0F71\u0F7A"},
    {"Ki", "k-i", U"\u0F40\u0F80"},
    {"K'i", "k-I", U"\u0F40\u0F71\u0F80"},
    {"Ri", "r-i", U"\u0F62\u0F80"},
    {"R'i", "r-I", U"\u0F62\u0F71\u0F80"},
    {"Li", "l-i", U"\u0F63\u0F80"},
    {"KR'i", "kr-I", U"\u0F40\u0FB2\u0F71\u0F80"},
    {"HUm", "huM", U"\u0F67\u0F74\u0F7E"},
    {"KA:", "kaH", U"\u0F40\u0F7F"},
    {"HRI:", "hriH", U"\u0F67\u0FB2\u0F72\u0F7F"},
    {nullptr, "hU~M`", U"\u0F67\u0F71\u0F74\u0F82"},
    {nullptr, "ka~M", U"\u0F40\u0F83"},
    {"PHAt\\", "phaT?", U"\u0F55\u0F4A\u0F84"},
    {"LTADo", "ltadX", U"\u0F63\u0F9F\u0F51\u0F37"},
    {"KA&", "ka&", U"\u0F40\u0F85"},
    {"BSGRUBS", "bsgrubs", U"\u0F56\u0F66\u0F92\u0FB2\u0F74\u0F56\u0F66"},
    {"BRTAN", "brtan", U"\u0F56\u0F62\u0F9F\u0F53"},
    {"'GYUR", "'gyur", U"\u0F60\u0F42\u0FB1\u0F74\u0F62"},
    {"DMIGS", "dmigs", U"\u0F51\u0F58\u0F72\u0F42\u0F66"},
    {"MKHA'", "mkha'", U"\u0F58\u0F41\u0F60"},
    {"GYA", "gya", U"\u0F42\u0FB1"},
    {"G-YA", "g.ya", U"\u0F42\u0F61"},
    {"G-YANG", "g.yang", U"\u0F42\u0F61\u0F44"},
    {"D+MA", "d+ma", U"\u0F51\u0FA8"},
    {"N+YA", "n+ya", U"\u0F53\u0FB1"},
    {"T+SA", "t+sa", U"\u0F4F\u0FB6"},
    {"PADMA", "pad+ma", U"\u0F54\u0F51\u0FA8"},
    {"PADMAS", "pad+mas", U"\u0F54\u0F51\u0FA8\u0F66"},
    {"BADZRA", "badz+ra", U"\u0F56\u0F5B\u0FB2"},
    {"SATTVA", "sat+t+wa", U"\u0F66\u0F4F\u0F9F\u0FAD"},
    {"LANGKA", "lang+ka", U"\u0F63\u0F44\u0F90"},
    {"PRADZNY'A", "pradz+nyA", U"\u0F54\u0FB2\u0F5B\u0F99\u0F71"},
    {"BUD+DHA", "bud+d+ha", U"\u0F56\u0F74\u0F51\u0FA1\u0FB7"},
    {"BHAGS", "b+hag+sa", U"\u0F56\u0FB7\u0F42\u0FB6"},
    {"KAR-YA", "kar.ya", U"\u0F40\u0F62\u0F61"},
    {"AA", "a", U"\u0F68"},
    {"AI", "i", U"\u0F68\u0F72"},
    {"AEE", "ai", U"\u0F68\u0F7B"},
    {"A'A", "A", U"\u0F68\u0F71"},
    {"Ai", "-i", U"\u0F68\u0F80"},
    {"AOm", "oM", U"\u0F68\u0F7C\u0F7E"},
    {"MAI", "ma.i", U"\u0F58\u0F68\u0F72"},
    {"PA'I", "pa'i", U"\u0F54\u0F60\u0F72"},
    {"DE'U", "de'u", U"\u0F51\u0F7A\u0F60\u0F74"},
    {"BA'AM", "ba'am", U"\u0F56\u0F60\u0F58"},
    {"MCHI'O", "mchi'o", U"\u0F58\u0F46\u0F72\u0F60\u0F7C"},
    {"'GRO'I", "'gro'i", U"\u0F60\u0F42\u0FB2\u0F7C\u0F60\u0F72"},
    {"KA KHA", "ka kha", U"\u0F40\u0F0B\u0F41"},
    {"KA,", "ka/", U"\u0F40\u0F0D"},
    {"KA, ,KHA", "ka/_/kha", U"\u0F40\u0F0D \u0F0D\u0F41"},
    {"KA,,", "ka/\\u0f0d", U"\u0F40\u0F0D\u0F0D"},
    {nullptr, "ka//", U"\u0F40\u0F0E"},
    {"DANG,", "dang*/", U"\u0F51\u0F44\u0F0C\u0F0D"},
    {"DANG ,", "dang /", U"\u0F51\u0F44\u0F0B\u0F0D"},
    {"ZHIG ,", "zhig_/", U"\u0F5E\u0F72\u0F42 \u0F0D"},
    {"KA.KHA", "ka*kha", U"\u0F40\u0F0C\u0F41"},
    {"*", "@#", U"\u0F04\u0F05"},
    {"#", "@##", U"\u0F04\u0F05\u0F05"},
    {";", "|", U"\u0F11"},
    {"`", "!", U"\u0F08"},
    {nullptr, "ka;", U"\u0F40\u0F0F"},
    {nullptr, "ka:", U"\u0F40\u0F14"},
    {"/KA/", "(ka)", U"\u0F3C\u0F40\u0F3D"},
    {"^KA", "\\u0f38ka", U"\u0F38\u0F40"},
    {"1234", "1234", U"\u0F21\u0F22\u0F23\u0F24"},
    {"@12A", "[@12A]", U"@12A"},
    {"KA [?] KHA", "ka [[?] ]kha", U"\u0F40\u0F0B[?] \u0F41"},
    {"BA[*PA?]", "ba[[*PA?]]", U"\u0F56[*PA?]"},
    {"{KA}", "[KA]", U"KA"},
    {"(KA KHA)", "[(]ka kha[)]", U"(\u0F40\u0F0B\u0F41)"},
    {"_KA_", "[_]ka[_]", U"_\u0F40_"},
};

TEST(EwtsTest, SheetExamples) {
  for (const auto& row : kSheet) {
    SCOPED_TRACE(row.ewts);
    EXPECT_EQ(Shown(row.points), ReadBack(row.ewts));
    if (row.acip == nullptr) {
      EXPECT_EQ(row.ewts, Spelled(row.points));
      continue;
    }
    EXPECT_EQ(row.ewts, RunUnicode(row.acip, UnicodeFormat::kEwts).output);
    EXPECT_EQ(Shown(row.points), Shown(DecodeUtf8(RunUnicode(row.acip).output)));
  }
}

// What stands around the syllables: Latin runs and their brackets, line
// ends, and the seams where two pieces meet with nothing between them.
TEST(EwtsTest, Documents) {
  const struct {
    const char* name;
    std::string acip;
    std::string ewts;
  } kCases[] = {
      {"one run of Latin in one pair", "@1A [#X] KA", "[@1A [#X] ]ka"},
      {"a line end closes the brackets", "[#A\nB] KA", "\\u005b[#A]\n[B]\\u005d_ka"},
      {"a stray bracket", "KA ] KHA", "ka \\u005d_kha"},
      {"passages", "KA (KHA) <GA> _NGA_", "ka [(]kha[)] [<]ga[>] [_]nga[_]"},
      {"a passage between syllables", "KA_KHA_", "ka[_]kha[_]"},
      {"braces", "{THE END}", "[THE END]"},
      {"a backslash in a comment", "KA [#\\] KHA", "ka \\u005b[#]\\u005c\\u005d_kha"},
      {"backslashes in braces and in Latin", "{\\} [A\\B]", "\\u005c_\\u005b[A]\\u005c[B]\\u005d"},
      {"a doubled visarga", "KA:: KA:::", "kaH\\u0f7f kaH\\u0f7f\\u0f7f"},
      {"three shads", "KA,,,", "ka/\\u0f0d\\u0f0d"},
      {"shad, space, shad", "KA, ,", "ka/_/"},
      {"marks alone", "KA & \\", "ka \\u0f85_\\u0f84"},
      {"digits", "KA 12 KHA3", "ka 12_kha3"},
      {"line ends kept", "KA\r\n\r\nKHA\n", "ka \r\n\r\nkha \n"},
      {"a syllable cut for length", Repeated("KA", 30) + "KRARYA", Repeated("ka", 30) + "krar.ya"},
      {"foreign letters", "FA QI", "[F] [Q]\\u0f72"},
      {"vowel after vowel", "PHIIR", "phi.ir"},
      {"the older spelling of prefix G", "GA-YA GA-YANG DGE-YA", "g.ya g.yang dgeya"},
      {"a syllable right after a virama", "PHAt\\G-YANG PHAt\\G-YANG", "phaT?.g.yang phaT?.g.yang"},
      {"parts of one word", "DGE-SLONG KAR-DGA'", "dgeslong kar.dga'"},
      {"an empty comment between readings", "D{}A KA{}A G{}YA T{}SA KA{}Ai",
       "d.a ka.a g.ya t.sa ka.-i"},
      {"empty comments and a '-' in one seam", "D{}{}A G{}-YA KA{}A{}D", "d.a g.ya ka.a.d"},
      {"two shads with an empty comment between", "KA,{},KHA", "ka/\\u0f0dkha"},
      {"an empty comment after a mark's code", "YA&&{}TA", "ya&\\u0f85ta"},
      {"a mark again past syllables that wrote nothing", "HA&--&A", "ha&\\u0f85a"},
      {"marks after a passage's mark and a dropped byte", "G_-\\\x01-\\--GAY",
       "g[_]\\u0f84\\u0f84gay"},
      {"an empty comment after an escape", "KA,,{}A ^{}KA", "ka/\\u0f0da \\u0f38ka"},
      // The escape before the seam is cut by the end of the output's first block.
      {"a seam where the first MiB ends", Repeated("KA ", 349524) + "KA,,{}A",
       Repeated("ka ", 349524) + "ka/\\u0f0da"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string ewts = RunUnicode(c.acip, UnicodeFormat::kEwts).output;
    EXPECT_EQ(c.ewts, ewts);
    EXPECT_EQ(Shown(DecodeUtf8(RunUnicode(c.acip).output)), ReadBack(ewts));
  }
}

// A Latin run longer than the writer holds is written in pieces; a bracket
// whose partner falls in another piece is written as its code.
TEST(EwtsTest, LongLatinRun) {
  const std::string comment = "[" + std::string(10000, 'x') + "]";
  const std::string ewts = RunUnicode("KA " + comment + " KHA", UnicodeFormat::kEwts).output;
  EXPECT_EQ(Shown(DecodeUtf8(RunUnicode("KA " + comment + " KHA").output)), ReadBack(ewts));
  EXPECT_EQ(0u, ewts.find("ka \\u005b["));
}

// Any code points at all, spelled without the places of the vowels A, read
// back as they were: stacks EWTS has no letters for, signs out of order,
// marks alone, Latin and brackets.
TEST(EwtsTest, AnyCodePointsReadBack) {
  std::u32string pool;
  for (char32_t c = 0x0F40; c <= 0x0F6C; ++c) pool += c;
  for (char32_t c = 0x0F90; c <= 0x0FBC; ++c) pool += c;
  for (char32_t c = 0x0F71; c <= 0x0F87; ++c) pool += c;
  pool += U"\u0F04\u0F05\u0F08\u0F0B\u0F0C\u0F0D\u0F0D\u0F0E\u0F0F\u0F11\u0F14\u0F20\u0F29";
  pool += U"\u0F35\u0F37\u0F38\u0F39\u0F3C\u0F3D\u25CC a[]_\\x\n";
  std::mt19937 random(7);
  for (int i = 0; i < 20000; ++i) {
    std::u32string text;
    const std::size_t n = 1 + random() % 10;
    for (std::size_t k = 0; k < n; ++k) text += pool[random() % pool.size()];
    SCOPED_TRACE(Shown(text));
    ASSERT_EQ(Shown(text), ReadBack(Spelled(text))) << Spelled(text);
  }
}

TEST(EwtsReaderTest, ReadsStrictly) {
  const struct {
    const char* ewts;
    std::u32string_view points;  // empty: an error
  } kCases[] = {
      {"rI", U"\u0F62\u0F71\u0F72"},  // not the reversed gigu
      {"a'", U"\u0F68\u0F60"},
      {"ka:", U"\u0F40\u0F14"},
      {"ka / /", U"\u0F40\u0F0B\u0F0D\u0F0B\u0F0D"},
      {"mai", U"\u0F58\u0F7B"},
      {"karya", U"\u0F40\u0F62\u0FB1"},
      {"padma", U"\u0F54\u0F51\u0F58"},
      {"brlabs", U"\u0F56\u0F62\u0FB3\u0F56\u0F66"},
      {"phaT?", U"\u0F55\u0F4A\u0F84"},
      {"gha", U"\u0F42\u0FB7"},
      {"\\(", U"("},
      {"[a\\]b]", U"a]b"},
      {"kaHM", U"\u0F40\u0F7F\u0F7E"},
      {"kaHH", U""},
      {"SHa", U""},
      {"&", U""},
      {"M", U""},
      {"ka+", U""},
      {"[ka", U""},
      {"ka]", U""},
      {"\\u0F0D", U""},
      {"ka.", U""},
      {"v", U""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.ewts);
    const EwtsReading r = ReadEwts(c.ewts);
    if (c.points.empty()) {
      EXPECT_NE("", r.error);
    } else {
      EXPECT_EQ("", r.error);
      EXPECT_EQ(Shown(c.points), Shown(r.text));
    }
  }
}

}  // namespace
