// Warnings with their positions, in input order; progress texts; the cache
// changes nothing; file errors.
#include "unicode/Diagnostics.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "api/Display.h"
#include "tests/support/TempDir.h"
#include "tests/support/UnicodeFixture.h"
#include "tests/support/XmlCheck.h"
#include "toolkit/FileErrors.h"

namespace {

// "LINE:COL what 'text'", one per warning, notes marked, the text as the
// command line shows it.
std::vector<std::string> Listed(const std::vector<Warning>& warnings) {
  std::vector<std::string> lines;
  for (const Warning& w : warnings) {
    lines.push_back(std::to_string(w.line) + ":" + std::to_string(w.column) + " " +
                    (w.level == WarningLevel::kNote ? "note: " : "") + w.what + " '" +
                    ShownText(w.text) + "'");
  }
  return lines;
}

struct WarningCase {
  const char* name;
  std::string input;
  std::vector<std::string> expected;
};

TEST(UnicodeDiagnosticsTest, EachSlipWithItsPosition) {
  const WarningCase kCases[] = {
      {"a control byte parts a syllable",
       "KA SNG\x01"
       "A",
       {"1:4 syllable without a vowel 'SNG'", "1:7 control byte 0x01 '\\x01'"}},
      {"a byte past ASCII", "KA\xE9", {"1:3 byte 0xE9 that is no ACIP '\\xE9'"}},
      // A run of illegal bytes is one slip.
      {"a run of control bytes", "KA\x01\x02\x03 KA", {"1:3 3 control bytes '\\x01\\x02\\x03'"}},
      {"a run of bytes past ASCII, or mixed",
       "KA\xE9\xFF\x01 KA",
       {"1:3 3 bytes that are no ACIP '\\xE9\\xFF\\x01'"}},
      {"so does a run, each part reported at its place",
       "K\x01\x02xA",
       {"1:1 syllable without a vowel 'K'", "1:2 2 control bytes '\\x01\\x02'",
        "1:4 letter that ACIP does not use 'x'"}},
      {"a run inside a comment",
       "[a\x01\x02"
       "b]",
       {"1:3 2 control bytes '\\x01\\x02'"}},
      {"a tab", "KA\tKHA", {"1:3 tab taken as a space '\\x09'"}},
      {"an unknown symbol, on a line after CRLF", "KA\r\nLA ? KA", {"2:4 unknown symbol '?'"}},
      {"a bare '@'", "KA\n@ KHA", {"2:1 '@' that is no folio marker '@'"}},
      {"a marker without a side", "@12 KA", {"1:1 folio marker without a side '@12'"}},
      {"an unmatched ']'", "KA ]", {"1:4 closing bracket with none open ']'"}},
      {"a comment open at the end of its block",
       "KA [#OPEN\n\nKHA",
       {"1:4 '[' with no ']' before the end of its block '['",
        "1:6 syllable that starts with a vowel, not the letter A 'O'"}},
      {"a comment open at the end of the input",
       "{NOTE",
       {"1:1 '{' with no '}' before the end of its block '{'"}},
      {"a '[' in an unclosed comment: the outer one is stray",
       "KA [#A [B] KA",
       {"1:4 '[' with no ']' before the end of its block '['"}},
      {"a lone virama", "KA \\", {"1:4 '\\' with no letter before it '\\'"}},
      // A lone '-' writes no letter for the virama to stand under.
      {"a virama after a lone '-'",
       "KA -\\",
       {"1:4 '-' with nothing before it '-'", "1:5 '\\' with no letter before it '\\'"}},
      {"a lone visarga", "KA :", {"1:4 ':' with no letter before it ':'"}},
      {"a CR alone among CR LF line ends",
       "KA\r\nKA\rKA",
       {"2:3 CR without LF taken as a line end '\\x0D'"}},
      {"no warning where every line ends in a CR alone", "KA\rKA\rKA", {}},
      // Syllables read before take the fast path: its line ends too.
      {"a CR alone after a syllable read before",
       "KA\n, KA\rKA",
       {"2:5 CR without LF taken as a line end '\\x0D'"}},
      {"the first line end after syllables read before",
       "KA KA KA\nKA\rKA",
       {"2:3 CR without LF taken as a line end '\\x0D'"}},
      {"a word in lower case: one warning", "KA sangs KA", {"1:4 word in lower case 'sangs'"}},
      {"words in lower case: one warning each",
       "rang gi ngo bo",
       {"1:1 word in lower case 'rang'", "1:6 word in lower case 'gi'",
        "1:9 word in lower case 'ngo'", "1:13 word in lower case 'bo'"}},
      {"one warning at one spot, the cause", "NGA x", {"1:5 letter that ACIP does not use 'x'"}},
      {"'+' after a vowel", "SA+MA", {"1:3 '+' after a vowel, where it stacks nothing '+'"}},
      {"a nested '['", "[#A [B] C]", {"1:5 nested '[' '['"}},
      {"a digit inside a syllable", "TO9 ,", {"1:3 digit inside a syllable 'TO9'"}},
      {"a digit between letters: one slip, one warning",
       "PHYI9R",
       {"1:5 digit inside a syllable 'PHYI9R'"}},
      {"nor for the pieces' vowels on both sides", "R9O", {"1:2 digit inside a syllable 'R9O'"}},
      {"other reports of the pieces stay",
       "9RxK",
       {"1:1 digit inside a syllable '9RxK'", "1:3 letter that ACIP does not use 'x'"}},
      {"the next word is read on its own",
       "TO9 R",
       {"1:3 digit inside a syllable 'TO9'", "1:5 syllable without a vowel 'R'"}},
      {"digits before letters", "12KA", {"1:2 digit inside a syllable '12KA'"}},
      {"digits alone are no slip", "LO 1234 LA", {}},
      {"a small passage open at the end of its block", "(KA\n\nKHA", {"1:1 unclosed '(' '('"}},
      {"an unmatched ')'", "KA)", {"1:3 closing bracket with none open ')'"}},
      {"a nested '<'", "<KA <KHA>>", {"1:5 nested '<' '<'"}},
      {"bold open at the end", "_KA", {"1:1 unclosed '_' '_'"}},
      {"a Tibetan parenthesis open at the end", "/KA", {"1:1 unclosed '/' '/'"}},
      {"a syllable's report, moved to its place",
       "KA KxA",
       {"1:5 letter that ACIP does not use 'x'"}},
      {"and past a dropped byte",
       "K\x01xA",
       {"1:1 syllable without a vowel 'K'", "1:2 control byte 0x01 '\\x01'",
        "1:3 letter that ACIP does not use 'x'"}},
      {"a note", "BDAG", {"1:1 note: prefix read where a Sanskrit stack could stand 'BD'"}},
      {"an unclosed passage comes before what it held",
       "(KA ? KHA\n\nGA",
       {"1:1 unclosed '(' '('", "1:5 unknown symbol '?'"}},
  };
  for (const WarningCase& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, Listed(RunUnicode(c.input).warnings));
  }
}

// ASCII text in UTF-16, with or without a byte order mark.
std::string Utf16(std::string_view text, bool little, bool mark) {
  std::string bytes;
  if (mark) bytes = little ? "\xFF\xFE" : "\xFE\xFF";
  for (const char c : text) {
    bytes += little ? std::string{c, '\0'} : std::string{'\0', c};
  }
  return bytes;
}

// UTF-16 is read as its text, with one warning that names it, where each
// NUL byte was one.
TEST(UnicodeDiagnosticsTest, Utf16IsReadAsItsTextWithOneWarning) {
  const std::string text = "KA KHA ?\nGA [#A] (NGA)";
  const std::string le = "1:1 input in UTF-16 (little-endian), read as its text in UTF-8 ''";
  const std::string be = "1:1 input in UTF-16 (big-endian), read as its text in UTF-8 ''";
  const struct {
    const char* name;
    std::string input;
    std::string first;  // the warning before those of the text
  } kCases[] = {
      {"UTF-16LE with its mark", Utf16(text, true, true), le},
      {"UTF-16BE with its mark", Utf16(text, false, true), be},
      {"UTF-16LE without", Utf16(text, true, false), le},
      {"UTF-16BE without", Utf16(text, false, false), be},
  };
  const UnicodeRun plain = RunUnicode(text);
  ASSERT_EQ(1u, plain.warnings.size());
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // (TEI's header names the digest of the input's own bytes.)
    for (const UnicodeFormat format : {UnicodeFormat::kText, UnicodeFormat::kTei}) {
      const std::string expected = RunUnicode(text, format).output;
      const std::string got = RunUnicode(c.input, format).output;
      EXPECT_EQ(expected.substr(expected.find("<text>") + 1), got.substr(got.find("<text>") + 1));
    }
    const UnicodeRun run = RunUnicode(c.input);
    EXPECT_EQ((std::vector<std::string>{c.first, Listed(plain.warnings)[0]}), Listed(run.warnings));
  }
  // A character past ASCII is its bytes in UTF-8, which are no ACIP.
  EXPECT_EQ(
      (std::vector<std::string>{le, "1:4 3 bytes that are no ACIP '\\xE0\\xBD\\x80'"}),
      Listed(
          RunUnicode(Utf16("KA ", true, true) + "\x40\x0F" + Utf16(" KA", true, false)).warnings));
  // Input that is no UTF-16: bytes as they are.
  for (const std::string& bytes :
       {std::string("K\0", 2), std::string("K\0A\0\0\0", 6), std::string("\0K\0A\0Z\0\0", 8)}) {
    EXPECT_EQ(Listed(RunUnicode(bytes).warnings)[0].find("UTF-16"), std::string::npos);
  }
}

// A UTF-8 byte order mark opening the input says only that it is UTF-8:
// no slip, and the first line's columns count from after it. Anywhere else
// it is bytes that are no ACIP.
TEST(UnicodeDiagnosticsTest, AUtf8ByteOrderMarkOpeningTheInputIsNoSlip) {
  const std::string text = "KA KHA ?\nGA";
  const UnicodeRun plain = RunUnicode(text);
  const UnicodeRun marked = RunUnicode("\xEF\xBB\xBF" + text);
  EXPECT_EQ(plain.output, marked.output);
  EXPECT_EQ(Listed(plain.warnings), Listed(marked.warnings));
  EXPECT_EQ(std::vector<std::string>{"1:4 3 bytes that are no ACIP '\\xEF\\xBB\\xBF'"},
            Listed(RunUnicode("KA \xEF\xBB\xBF").warnings));
}

// A host that only counts: no warning is built or handed over, and the
// count is that of the warnings (not notes) a listing host gets, also for
// runs of illegal bytes across blocks and inside comments.
class CountingHost : public RecordingApiHost {
 public:
  bool ListsWarnings() override { return false; }
  void CountWarnings(std::int64_t count) override { counted += count; }
  std::int64_t counted = 0;
};

TEST(UnicodeDiagnosticsTest, WarningsOnlyCountedAreCountedAlike) {
  std::string bytes;
  unsigned x = 12345;
  while (bytes.size() < 300000) {
    x = x * 1103515245u + 12345u;
    bytes += static_cast<char>(x >> 16);
  }
  const std::string block(64 * 1024 - 2, 'K');
  const std::string inputs[] = {
      bytes,
      block + " \x01\x02\x03\x04 KA",          // a run across the end of a block
      "[" + block + "\x01\x02\x03\x04 A] KA",  // the same in a comment
      "KA sangs [X [Y] (KA ? } \\ :\r\n\x01\x01\tSA+MA BDAG TO9",
  };
  for (const std::string& input : inputs) {
    TempDir dir;
    CountingHost counting;
    UnicodeConverter converter;
    ConvertUnicodeFile(converter, dir.Write("in.acp", input), dir.Path("out.txt"),
                       UnicodeFormat::kText, counting);
    std::int64_t listed = 0;
    for (const Warning& w : RunUnicode(input).warnings) {
      listed += w.level == WarningLevel::kWarning ? 1 : 0;
    }
    EXPECT_GT(listed, 0);
    EXPECT_EQ(listed, counting.counted);
    EXPECT_TRUE(counting.warnings.empty());
  }
  // One warning for each run, whatever its length.
  TempDir dir;
  CountingHost nuls;
  UnicodeConverter converter;
  ConvertUnicodeFile(converter, dir.Write("in.acp", std::string(200000, '\0')), dir.Path("out.txt"),
                     UnicodeFormat::kText, nuls);
  EXPECT_EQ(1, nuls.counted);
}

TEST(UnicodeDiagnosticsTest, OffsetsAreInputOrder) {
  std::vector<std::string> inputs = {"(KA ? [#X [Y] Z] KxA %\n_LA\n\n@ KA9"};
  // So many held that they are handed on while a syllable is in hand, with a
  // byte dropped after a letter it reports: in a passage, and in one word.
  for (std::size_t n = Diagnostics::kMaxHeld - 2; n <= Diagnostics::kMaxHeld + 2; ++n) {
    inputs.push_back("(" + std::string(n, '?') + " Kx\x01" + "A)");
    std::string word;
    for (std::size_t i = 0; i < n; ++i) word += "9\x01";
    inputs.push_back(word + "Kx\x01" + "A");
  }
  for (const std::string& input : inputs) {
    SCOPED_TRACE(input.size());
    const UnicodeRun run = RunUnicode(input);
    ASSERT_GE(run.warnings.size(), 3u);
    for (std::size_t i = 1; i < run.warnings.size(); ++i) {
      EXPECT_LE(run.warnings[i - 1].offset, run.warnings[i].offset) << i;
    }
  }
}

TEST(UnicodeDiagnosticsTest, ProgressTextsAsTheGlyphEngineShowsThem) {
  const UnicodeRun run = RunUnicode(std::string(4500, 'K'));
  const std::vector<std::string> expected = {"Convert input file: 2000 characters converted.",
                                             "Convert input file: 4000 characters converted.",
                                             "Converted input file: 4500 characters"};
  EXPECT_EQ(expected, run.statuses);
  EXPECT_EQ(std::vector<std::string>{"Converted input file: 0 characters"},
            RunUnicode("").statuses);
}

// Status texts and warnings in the order the host is given them.
class OrderHost : public RecordingApiHost {
 public:
  void ShowStatus(const std::string& text) override { log.push_back({-1, text}); }
  void Warn(const Warning& w) override { log.push_back({w.offset, w.what}); }

  struct Entry {
    std::int64_t offset;  // of a warning; -1 for a status text
    std::string text;
  };
  std::vector<Entry> log;
};

TEST(UnicodeDiagnosticsTest, StatusTextsComeAfterTheWarningsOfTheBytesTheyCount) {
  // Slips at the end, and in a word and a passage across the end of the
  // first 64 KiB block, after syllables the quiet path takes.
  std::string input;
  while (input.size() < 65530) input += "KA ";
  input += "TO9KxA (KHA ? GA ZHIG\n";
  while (input.size() < 140000) input += "KHA ";
  input += "R9O TO9 PHYI9R\n";
  TempDir dir;
  OrderHost host;
  UnicodeConverter converter;
  ConvertUnicodeFile(converter, dir.Write("in.acp", input), dir.Path("out.txt"),
                     UnicodeFormat::kText, host);

  ASSERT_FALSE(host.log.empty());
  EXPECT_EQ("Converted input file: " + std::to_string(input.size()) + " characters",
            host.log.back().text);
  std::size_t statuses = 0;
  std::size_t warnings = 0;
  for (std::size_t i = 0; i < host.log.size(); ++i) {
    if (host.log[i].offset >= 0) {
      ++warnings;
      continue;
    }
    ++statuses;
    // "Convert input file: N characters converted." or the final count.
    const std::string& text = host.log[i].text;
    const std::int64_t counted = std::stoll(text.substr(text.find(": ") + 2));
    for (std::size_t j = i + 1; j < host.log.size(); ++j) {
      EXPECT_FALSE(host.log[j].offset >= 0 && host.log[j].offset < counted)
          << text << " before " << host.log[j].text << " at " << host.log[j].offset;
    }
  }
  EXPECT_EQ(input.size() / 2000 + 1, statuses);
  EXPECT_EQ(7u, warnings);
}

TEST(UnicodeDiagnosticsTest, TheCacheChangesNothing) {
  // Many different syllables, slips among them, so a small table fills and
  // starts afresh again and again.
  std::string input;
  const char* syllables[] = {
      "BSGRUBS", "DANG,", "ZHIG ,", "KxA", "PADMA", "'GYUR", "BDAG", "TO9", "G-YA", "NGO, ,",
      "SNG\x01"
      "A",
      "KHA\n", "GI\r\n", "SKYABS", "DGE", "LA,", "GI\n,", "NGA\r\n\r\n",
      // Longer than a two-word key: kept by their bytes,
      // two alike in their first eight and their length.
      "BSGRUBSPABSGRUBSPA", "BSGRUBSPABSGRUBSPI", "SANGSRGYASKYISBSTANPA'I",
      "KAKAKAKAKAKAKAKAKAKAKAKAKAKAKAKAKAKAKAKAKAKAKAKAKAKAKAKAKAKAKAKAKAKAKA"};
  for (int i = 0; i < 3000; ++i) {
    input += syllables[i % std::size(syllables)];
    input += ' ';
    if (i % 7 == 0) input += static_cast<char>('A' + i % 26);
    if (i % 11 == 0) input += "\n\n";
  }
  for (UnicodeFormat format :
       {UnicodeFormat::kText, UnicodeFormat::kRtf, UnicodeFormat::kHtml, UnicodeFormat::kEwts}) {
    const UnicodeRun plain = RunUnicode(input, format, 0);
    for (std::size_t slots : {4u, 8192u}) {
      const UnicodeRun cached = RunUnicode(input, format, slots);
      EXPECT_EQ(plain.output, cached.output) << slots;
      EXPECT_EQ(Listed(plain.warnings), Listed(cached.warnings)) << slots;
    }
  }
}

// Syllables read before go through the reader's quiet path with the space,
// shad or line end after them, and the spaces and shads between them; it
// must write what reading each afresh writes, wherever a syllable falls in
// the reader's scans and blocks (64 KiB), whatever the length of its text.
TEST(UnicodeDiagnosticsTest, TheQuietPathChangesNothing) {
  const char* syllables[] = {"KA",       "GA",
                             "NGA",      "BSGRUBS",
                             "'GYUR",    "SANGS",
                             "RGYAS",    "ka",
                             "KxA",      "G-YA",
                             "PADMA",    "BSKYABS",
                             "SGRUBSPA", "A",
                             "BRGYADS",  "DBANG",
                             "PHYOGS",   "MKHYEN",
                             "'I",       "TSHIG",
                             "ZHABS",    "KAKAKAKAKAKAKAKA",
                             "KHYE'U"};
  const char* separators[] = {" ",  " ",    " ",   " ",    ",",  ", ,", " ,", "  ",
                              "\n", "\r\n", ",\n", "\n\n", "\r", "\t",  ",,", " [X] "};
  // Each seed puts the syllables elsewhere in the scans and blocks, and
  // starts the file with another line end (a CR alone, for one).
  for (unsigned seed : {7u, 8u, 9u}) {
    std::mt19937 random(seed);
    std::string input;
    while (input.size() < 200 * 1024) {
      input += syllables[random() % std::size(syllables)];
      input += separators[random() % std::size(separators)];
    }
    for (UnicodeFormat format : {UnicodeFormat::kText, UnicodeFormat::kRtf, UnicodeFormat::kHtml,
                                 UnicodeFormat::kTei, UnicodeFormat::kEwts}) {
      SCOPED_TRACE("seed " + std::to_string(seed) + " format " +
                   std::to_string(static_cast<int>(format)));
      const UnicodeRun plain = RunUnicode(input, format, 0);
      const UnicodeRun cached = RunUnicode(input, format);
      EXPECT_EQ(plain.output, cached.output);
      EXPECT_EQ(Listed(plain.warnings), Listed(cached.warnings));
      EXPECT_EQ(plain.statuses, cached.statuses);
    }
  }
}

// TEI warns of its own repairs (a passage closed and reopened to nest); they
// do not count toward the held warnings that end a comment early, so its
// Tibetan is the text's.
TEST(UnicodeDiagnosticsTest, AWritersRepairsChangeNoReading) {
  std::string input = "_";
  for (int i = 0; i < 100; ++i) input += "(KA_ _KA) ";
  input += "[#";
  for (std::size_t i = 0; i + 150 < Diagnostics::kMaxHeld; ++i)
    input +=
        "\x01"
        "A";
  input += "] KA KHA_\n";
  const UnicodeRun tei = RunUnicode(input, UnicodeFormat::kTei);
  const UnicodeRun text = RunUnicode(input);
  std::size_t repairs = 0;
  for (const Warning& w : tei.warnings) repairs += w.what.find("reopened") != std::string::npos;
  EXPECT_GE(repairs, 150u);
  EXPECT_EQ(TibetanCodePoints(text.output), TibetanCodePoints(TeiTextWithoutNotes(tei.output)));
}

// Syllables the cache holds met again at the edges of its keys: a syllable of
// a whole key's length, and longer ones that begin with one.
TEST(UnicodeDiagnosticsTest, TheCacheChangesNothingAtTheEdgesOfAKey) {
  const struct {
    const char* name;
    std::string input;
  } kCases[] = {
      {"a key's length, then two letters more", "KA::::::::::::::2:\nKA::::::::::::::::"},
      {"a key's length, then one letter more", "BSGRUBSPABSGRUBS KA BSGRUBSPABSGRUBSP KA"},
      {"then a line end", "BSGRUBSPABSGRUBS\nBSGRUBSPABSGRUBS\nBSGRUBSPABSGRUBS\r\nKA"},
      {"then a space and a shad", "BSGRUBSPABSGRUBS BSGRUBSPABSGRUBS, BSGRUBSPABSGRUBS KA"},
      {"then a byte that is no letter", "BSGRUBSPABSGRUBS BSGRUBSPABSGRUBS?KA BSGRUBSPABSGRUBS("},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const UnicodeRun plain = RunUnicode(c.input, UnicodeFormat::kEwts, 0);
    const UnicodeRun cached = RunUnicode(c.input, UnicodeFormat::kEwts);
    EXPECT_EQ(plain.output, cached.output);
    EXPECT_EQ(Listed(plain.warnings), Listed(cached.warnings));
  }
}

TEST(UnicodeDiagnosticsTest, FileErrors) {
  TempDir dir;
  RecordingApiHost host;
  UnicodeConverter converter;
  EXPECT_THROW(ConvertUnicodeFile(converter, dir.Path("none.acp"), dir.Path("out.txt"),
                                  UnicodeFormat::kText, host),
               EFOpenError);
  EXPECT_FALSE(dir.Exists("out.txt"));

  const std::string input = dir.Write("in.acp", "KA KHA");
  try {
    ConvertUnicodeFile(converter, input, input, UnicodeFormat::kHtml, host);
    FAIL() << "wrote over its input";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(CreateErrorMessage(input, kSameFileReason), e.what());
  }
  EXPECT_EQ("KA KHA", dir.Read("in.acp"));
}

}  // namespace
