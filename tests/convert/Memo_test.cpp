// The memo against the rules alone: long inputs joined from many small random
// pieces, with random tables, must give the same document, the same status
// texts and the same reports, in the same order.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "convert/CConvertACIP.h"
#include "tests/support/Conversion.h"

namespace {

// Every report and status text of a run in one sequence, so that their
// order is compared too.
class SequenceHost : public RecordingHost {
 public:
  using RecordingHost::RecordingHost;
  void ShowStatus(const std::string& text) override {
    RecordingHost::ShowStatus(text);
    sequence.push_back("status " + text);
  }
  void Warn(const Warning& warning) override {
    RecordingHost::Warn(warning);
    sequence.push_back("no table " + noTable.back() + " " + std::to_string(warning.length));
  }
  std::vector<std::string> sequence;
};

// Pieces that exercise the rules' look-backs and look-aheads across a
// syllable's edges, and every kind of byte.
const std::vector<std::string> kFragments = {
    "KA ",
    "NG ",
    "NG,",
    "G ",
    "GA ",
    "AG ",
    "AG, ",
    "G\r\n",
    "NG\r\n",
    "AG\r\n,",
    "GA\r\n",
    "KUm ",
    "H'Um ",
    "'Um ",
    "Um ",
    "GA-KI ",
    "G-YA ",
    "SA+MA ",
    "SA+MA+NA+PA ",
    "KI",
    "KAI ",
    "Kmm ",
    "KEEm ",
    "Om ",
    "KHYA, ,",
    "\r\n\r\n",
    " ,",
    "1, ",
    "12 ",
    "[a]",
    "{b}",
    "[*KA ",
    "(KA) ",
    "<NGA>",
    "_K_ ",
    "/ KA/ ",
    "@12A ",
    "@3\nK ",
    "KA--KA ",
    "KA- ",
    "?] K ",
    "] ,",
    "*#:^`",
    "\xb4\\;",
    "\x1a",
    std::string("K\0HA ", 5),
    "\xe9\xe9 ",
    "XYZ ",
    "BSGRUBS ",
    "PA'I ",
    "GAm ",
    "KHA\n",
    "A ",
    "I ",
    "m ",
    "GI ",
    "GA [a]",
    "GA ,",
    // The G look-ahead at a unit's last byte, and a G, N or vowel just
    // before where the rules start a unit.
    "G-K ",
    "G--K ",
    "G--",
    "NG-- ",
    "GA-GI ",
    "GA-NI ",
    "GA-KA ",
    "NA-G ",
    "/G ",
    "/I ",
    "-G ",
    "(G ",
    "GI-G\r\n",
};

// Clusters the tables may hold.
const std::vector<std::string> kKeys = {"K",  "KH", "G", "NG", "S", "SA+M", "GA-K",
                                        "H'", "'",  "Y", "R",  "B", "BS",   "GR",
                                        "P",  "M",  "N", "D",  "T", "TS",   "SA+MA+N"};

const char kLetters[] = "KGNCJTDPBMTSZYRLHAEIOUim'+-";
const char kDelimiters[] = " ,\r\n-[]{}()<>_/@#*0123456789.?;:^`\\";

template <typename T>
const T& Pick(const std::vector<T>& from, std::mt19937& rng) {
  return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng)];
}

// A fragment, a syllable of clusters the tables may hold, or random letters;
// then mostly a space or comma, as between syllables, now and then anything.
std::string RandomPiece(std::mt19937& rng) {
  static const std::vector<std::string> kVowels = {"A",  "I",  "U",  "E",  "O", "i",
                                                   "Am", "Um", "EE", "AI", ""};
  const int kind = std::uniform_int_distribution<int>(0, 9)(rng);
  if (kind < 3) return Pick(kFragments, rng);
  std::string piece;
  if (kind < 8) {
    piece = Pick(kKeys, rng) + Pick(kVowels, rng);
    if (kind < 5) piece += Pick(kKeys, rng);
  } else {
    const int letters = std::uniform_int_distribution<int>(1, 6)(rng);
    for (int i = 0; i < letters; ++i) {
      piece += kLetters[std::uniform_int_distribution<std::size_t>(0, sizeof kLetters - 2)(rng)];
    }
  }
  if (std::uniform_int_distribution<int>(0, 9)(rng) < 7) {
    piece += std::uniform_int_distribution<int>(0, 3)(rng) == 0 ? ", " : " ";
    return piece;
  }
  const int delimiters = std::uniform_int_distribution<int>(0, 3)(rng);
  for (int i = 0; i < delimiters; ++i) {
    piece +=
        kDelimiters[std::uniform_int_distribution<std::size_t>(0, sizeof kDelimiters - 2)(rng)];
  }
  return piece;
}

// One table file: clusters the pieces hold, with glyphs that choose every
// vowel sign (g h j take the alternative E, I, O; the U sets), and some
// bytes the document must escape no more than the rules do.
std::string RandomTable(std::mt19937& rng) {
  static const std::string kGlyphs = "ghjkpqrtu\x82\x85\x29\x7b\x5c\xe9";
  std::string table;
  for (const std::string& key : kKeys) {
    if (std::uniform_int_distribution<int>(0, 2)(rng) == 0) continue;
    table += key + " ";
    const int glyphs = std::uniform_int_distribution<int>(1, 3)(rng);
    for (int i = 0; i < glyphs; ++i) {
      table += kGlyphs[std::uniform_int_distribution<std::size_t>(0, kGlyphs.size() - 1)(rng)];
    }
    table += "\n";
  }
  return table;
}

struct RunRecord {
  std::string document;
  std::vector<std::string> sequence;
  std::int64_t bytesFromMemo = 0;
};

// Two runs on one converter: the second starts from the state the first left.
std::vector<RunRecord> ConvertTwice(ConversionFixture& fixture, const std::string& input,
                                    bool memo) {
  CConvertACIP converter;
  converter.SetMemo(memo);
  std::vector<RunRecord> runs;
  for (int i = 0; i < 2; ++i) {
    SequenceHost host("", "");
    RunRecord run;
    run.document = fixture.Convert(input, &converter, &host);
    run.sequence = host.sequence;
    run.bytesFromMemo = converter.BytesFromMemo();
    runs.push_back(run);
  }
  return runs;
}

// Every fragment after every other, twice, so that each unit is met again in
// each context; with tables that hold every cluster the pieces use.
TEST(MemoTest, WritesWhatTheRulesWriteForEveryPairOfFragments) {
  std::string table;
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    table += kKeys[i] + " " + std::string(1, "ghjkpqrtu"[i % 9]) + "\n";
  }
  ConversionFixture fixture(TableFiles{{"Prefix.txt", table}, {"Suffix.txt", "G e\nNG r\nS s\n"}});
  std::string input;
  for (const std::string& first : kFragments) {
    for (const std::string& second : kFragments) input += first + second + first + second;
  }
  const std::vector<RunRecord> rules = ConvertTwice(fixture, input, false);
  const std::vector<RunRecord> memo = ConvertTwice(fixture, input, true);
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(BytesEqual(rules[i].document, memo[i].document));
    EXPECT_EQ(rules[i].sequence, memo[i].sequence);
    EXPECT_GT(memo[i].bytesFromMemo, static_cast<std::int64_t>(input.size() / 5));
  }
}

TEST(MemoTest, WritesWhatTheRulesWrite) {
  std::int64_t fromMemo = 0;
  std::int64_t total = 0;
  for (unsigned seed = 1; seed <= 48; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    TableFiles tables;
    for (const char* name : {"Prefix.txt", "Sanskrit.txt", "Xtras.txt", "Suffix.txt"}) {
      if (std::uniform_int_distribution<int>(0, 4)(rng) != 0) tables[name] = RandomTable(rng);
    }
    ConversionFixture fixture(tables);
    // A pool of pieces drawn with repetition, so that units come back; one
    // input in four is long enough to cross the stream's blocks.
    std::vector<std::string> pool;
    for (int i = 0; i < 60; ++i) pool.push_back(RandomPiece(rng));
    const int pieces = seed % 4 == 0 ? 40000 : 3000;
    std::string input;
    for (int i = 0; i < pieces; ++i) {
      input += pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(rng)];
    }
    const std::vector<RunRecord> rules = ConvertTwice(fixture, input, false);
    const std::vector<RunRecord> memo = ConvertTwice(fixture, input, true);
    for (int i = 0; i < 2; ++i) {
      EXPECT_TRUE(BytesEqual(rules[i].document, memo[i].document));
      EXPECT_EQ(rules[i].sequence, memo[i].sequence);
      EXPECT_EQ(0, rules[i].bytesFromMemo);
      fromMemo += memo[i].bytesFromMemo;
      total += static_cast<std::int64_t>(input.size());
    }
  }
  // The comparison is worth something only when the memo did the work.
  EXPECT_GT(fromMemo, total / 5);
}

}  // namespace
