// The EWTS reader on syllables longer than it holds whole: read in pieces
// that give the reading of the whole syllable, and warned of where they
// cannot.
#include "unicode/EwtsDocumentReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "toolkit/Host.h"
#include "toolkit/Sink.h"
#include "toolkit/Source.h"
#include "unicode/DocumentWriter.h"
#include "unicode/UnicodeConverter.h"

namespace {

struct Read {
  std::string text;
  std::vector<Warning> warnings;
};

Read ReadDocument(const std::string& ewts) {
  struct : Host {
    void Warn(const Warning& w) override { warnings.push_back(w); }
    std::vector<Warning> warnings;
  } host;
  Read r;
  StringSource in(ewts, "in");
  StringSink out(&r.text);
  UnicodeConverter converter;
  converter.SetInputForm(InputForm::kEwts);
  converter.Convert(in, out, UnicodeFormat::kText, "in", host);
  out.Close();
  r.warnings = std::move(host.warnings);
  return r;
}

constexpr std::size_t kMax = EwtsDocumentReader::kMaxSyllable;

// A syllable of several times the most held, of pattern repeated (its end
// falling at no multiple of the pattern's length), reads as the whole does:
// the same code points, the same reports at the same places.
TEST(EwtsDocumentReaderTest, ALongSyllableReadsAsTheWhole) {
  static const char* const kPatterns[] = {
      "kta",  "bsgrubs", "pad+ma", "g.yang", "kA+e",    "pa'i", "rgya",
      "ktaH", "kaHH",    "ba",     "sangs",  "k+Sh+ma", "kaM`", "ki~M`",
  };
  for (const char* pattern : kPatterns) {
    SCOPED_TRACE(pattern);
    std::string ewts;
    while (ewts.size() < 3 * kMax + 7) ewts += pattern;
    std::vector<SyllableIssue> issues;
    std::string whole;
    AppendUtf8(EwtsDocumentReader::ReadSyllable(ewts, &issues), &whole);
    const Read r = ReadDocument(ewts);
    EXPECT_EQ(r.text.size(), whole.size());
    EXPECT_TRUE(r.text == whole)
        << "first difference at byte "
        << std::mismatch(r.text.begin(), r.text.end(), whole.begin(), whole.end()).first -
               r.text.begin();
    ASSERT_EQ(r.warnings.size(), issues.size());
    std::stable_sort(
        issues.begin(), issues.end(),
        [](const SyllableIssue& a, const SyllableIssue& b) { return a.offset < b.offset; });
    for (std::size_t i = 0; i < issues.size(); ++i) {
      EXPECT_EQ(r.warnings[i].offset, static_cast<std::int64_t>(issues[i].offset));
      EXPECT_EQ(r.warnings[i].what, issues[i].what);
    }
  }
}

// Where no vowel and consonant part a stretch of the most held, the piece
// ends there, with a warning at it; every letter is kept.
TEST(EwtsDocumentReaderTest, APieceWithNoVowelIsWarnedOf) {
  const std::string ewts(2 * kMax + 10, 'k');
  const Read r = ReadDocument(ewts);
  std::string kas;
  for (std::size_t i = 0; i < ewts.size(); ++i) kas += "\u0F40";
  EXPECT_TRUE(r.text == kas);
  ASSERT_EQ(r.warnings.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(r.warnings[i].offset, static_cast<std::int64_t>(i * kMax));
    EXPECT_EQ(r.warnings[i].length, static_cast<std::int64_t>(kMax));
    EXPECT_EQ(r.warnings[i].line, 1);
    EXPECT_EQ(r.warnings[i].column, static_cast<std::int64_t>(i * kMax + 1));
    EXPECT_NE(r.warnings[i].what.find("read in pieces"), std::string::npos);
  }
}

}  // namespace
