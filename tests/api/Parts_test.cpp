// One document on several threads: every byte, warning, count and status
// text as on one thread, for made-up and random texts cut into many parts.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>
#include <vector>

#include "api/Convert.h"

namespace {

// Every call a host hears, in order.
class Log : public Host {
 public:
  explicit Log(bool listing) : listing(listing) {}
  void ShowStatus(const std::string& text) override { calls.push_back("status " + text); }
  void Warn(const Warning& w) override {
    calls.push_back("warn " + std::to_string(w.offset) + ":" + std::to_string(w.line) + ":" +
                    std::to_string(w.column) + ":" + std::to_string(w.length) + ":" +
                    (w.level == WarningLevel::kNote ? "note " : "") + w.what + " '" + w.text + "'");
  }
  bool ListsWarnings() override { return listing; }
  void CountWarnings(std::int64_t count) override {
    calls.push_back("count " + std::to_string(count));
  }

  std::vector<std::string> calls;

 private:
  bool listing;
};

// A string source that says how often it was read again (each part of a
// run in parts reads it again, on threads of their own).
class CountedSource : public StringSource {
 public:
  CountedSource(std::string_view bytes, std::atomic<int>* readings)
      : StringSource(bytes), readings(readings) {}
  std::unique_ptr<Source> ReadAgain() const override {
    ++*readings;
    return StringSource::ReadAgain();
  }

 private:
  std::atomic<int>* readings;
};

struct Outcome {
  std::string document;
  std::vector<std::string> calls;
  int readings = 0;
};

Outcome Convert(const std::string& input, Format format, bool spots, bool notes, unsigned threads,
                std::int64_t partBytes) {
  Outcome run;
  ConvertOptions options;
  options.format = format;
  options.locateWarnings = spots;
  options.notes = notes;
  options.inputName = "in.acp";
  options.threads = threads;
  options.partBytes = partBytes;
  std::atomic<int> readings = 0;
  CountedSource in(input, &readings);
  StringSink out(&run.document);
  Log log(spots);
  Convert(in, out, options, log);
  run.calls = std::move(log.calls);
  run.readings = readings;
  return run;
}

// ACIP with every kind of thing a part may start or end beside: syllables
// that end in GA or KA before a blank line (the layout still waits there),
// comments and passages across lines and left open, stray brackets,
// digits in syllables, illegal bytes, markers, marks, long syllables, and
// blank lines of every kind of line end.
std::string MadeUpText(std::mt19937& random, std::size_t size, const std::string& eol) {
  static const std::vector<std::string> kPieces = {"KA",
                                                   "GA",
                                                   "BKRA",
                                                   "SHIS",
                                                   "BDE",
                                                   "LEGS",
                                                   "NGA",
                                                   "DAG",
                                                   "PAK",
                                                   "'OD",
                                                   "SNGA",
                                                   "MTHA'",
                                                   "BSGRUBS",
                                                   "GYI",
                                                   "KYI",
                                                   "OM",
                                                   "A",
                                                   "HUM",
                                                   "RGYA",
                                                   "XQO",
                                                   " ",
                                                   " ",
                                                   " ",
                                                   " ",
                                                   ",",
                                                   " ,",
                                                   "  ",
                                                   "\t",
                                                   "[NOTE 1]",
                                                   "[OPEN",
                                                   "{SKT}",
                                                   "(",
                                                   ")",
                                                   "<",
                                                   ">",
                                                   "_",
                                                   "/",
                                                   "@12A",
                                                   "@3B.4",
                                                   "@",
                                                   "12",
                                                   "KA3PA",
                                                   "\x01",
                                                   "\xC3\xA9",
                                                   "*",
                                                   "#",
                                                   ";",
                                                   "\\",
                                                   "^",
                                                   "&",
                                                   "`",
                                                   "}",
                                                   "]",
                                                   "[*KA?]",
                                                   "[?]",
                                                   "-",
                                                   "KA-",
                                                   "GA ,",
                                                   std::string(70, 'K') + "A"};
  std::string text;
  while (text.size() < size) {
    const unsigned pick = random() % 100;
    if (pick < 6) {
      text += eol;
    } else if (pick < 12) {
      text += eol + eol;
    } else if (pick < 13) {
      text += eol + eol + eol;
    } else if (pick < 14 && eol == "\n") {
      text += "\r";  // a CR alone where lines end in LF
    } else if (pick < 15) {
      text += "\r\n\n";
    } else {
      text += kPieces[random() % kPieces.size()];
    }
  }
  return text;
}

// Random bytes, line ends among them often enough for blank lines.
std::string RandomBytes(std::mt19937& random, std::size_t size) {
  std::string text(size, '\0');
  for (char& c : text) {
    const unsigned pick = random() % 16;
    c = pick < 2 ? '\n' : pick < 3 ? '\r' : static_cast<char>(random() % 256);
  }
  return text;
}

const Format kFormats[] = {Format::kText, Format::kHtml, Format::kUnicodeRtf, Format::kEwts,
                           Format::kTei};

void ExpectSameOnThreads(const std::string& input, std::int64_t partBytes) {
  for (const Format format : kFormats) {
    for (const bool spots : {false, true}) {
      SCOPED_TRACE(std::string(InfoOf(format).name) + (spots ? " listed" : " counted"));
      const Outcome one = Convert(input, format, spots, spots, 1, partBytes);
      const Outcome many = Convert(input, format, spots, spots, 4, partBytes);
      // Read again by the search for the first line end and by a part at
      // least: it was converted in parts. On a busy core one thread may
      // convert every part before another claims one, so no more is sure.
      EXPECT_GE(many.readings, 2);
      EXPECT_EQ(one.document, many.document);
      ASSERT_EQ(one.calls.size(), many.calls.size());
      for (std::size_t i = 0; i < one.calls.size(); ++i) {
        ASSERT_EQ(one.calls[i], many.calls[i]) << "call " << i;
      }
    }
  }
}

TEST(PartsTest, MadeUpTextsConvertAsOnOneThread) {
  std::mt19937 random(25);
  for (const std::string eol : {"\n", "\r\n", "\r"}) {
    for (const std::size_t size : {3000u, 40000u, 150000u}) {
      SCOPED_TRACE("line ends " + std::to_string(eol.size()) + (eol == "\r" ? " CR" : "") +
                   ", size " + std::to_string(size));
      const std::string input = MadeUpText(random, size, eol);
      ExpectSameOnThreads(input, static_cast<std::int64_t>(size / 40));
    }
  }
}

TEST(PartsTest, RandomBytesConvertAsOnOneThread) {
  std::mt19937 random(52);
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ExpectSameOnThreads(RandomBytes(random, 70000), 500 + 300 * round);
  }
}

// A bracket's look-ahead past the bytes a part has in hand reads on as far
// as the whole document's does.
TEST(PartsTest, BracketsInLongBlocksAreAnsweredAsOnOneThread) {
  std::string input;
  const std::string line = "BKRA SHIS BDE LEGS,\n";
  for (int block = 0; block < 12; ++block) {
    input += block % 3 == 0 ? "KA [#NOTE " : "KA { ";
    for (std::size_t n = 0; n < 30000; n += line.size()) input += line;
    if (block % 2 == 0) input += "] }";
    input += "KA\n\n";
  }
  ExpectSameOnThreads(input, 20000);
}

// A stretch without a blank line is one part, however long: its document
// is handed on as it is made once the parts before it are, also where the
// part before reads on into it (a final KA), where it is read twice, and
// where it is converted again.
TEST(PartsTest, ALongPartIsHandedOnAsItIsMade) {
  std::mt19937 random(7);
  std::string input = MadeUpText(random, 300000, "\n") + "KA\n\n";
  std::string longPart;
  while (longPart.size() < 2600000) longPart += "BKRA SHIS BDE LEGS, KA3 GA\n";
  input += longPart + "\n\n" + MadeUpText(random, 300000, "\n") + "\n\n" + longPart;
  // A long TEI part after a marker only a comment holds: it starts from a
  // wrong guess at the last marker, and what it made early is dropped.
  input += "\n\n@40A KA\n\nKA [@41A]\n\n" + longPart;
  for (const Format format : {Format::kText, Format::kUnicodeRtf, Format::kTei}) {
    for (const bool spots : {false, true}) {
      SCOPED_TRACE(std::string(InfoOf(format).name) + (spots ? " listed" : " counted"));
      const Outcome one = Convert(input, format, spots, false, 1, 20000);
      const Outcome many = Convert(input, format, spots, false, 4, 20000);
      EXPECT_EQ(one.document, many.document);
      EXPECT_EQ(one.calls, many.calls);
    }
  }
}

// What TEI carries past a blank line: whether text came before (the
// line break it waits for), the last folio marker (a page break left out
// after it, a repeat or a step back warned of). Markers in order, out of
// order, repeated, lines of a side, markers that are none or stand in a
// comment, markers many parts apart, readings right after a blank line and
// blank lines before any text.
TEST(PartsTest, TeiCarriesItsStatePastEachPart) {
  std::mt19937 random(11);
  static const std::vector<std::string> kMarkers = {
      "@12A", "@12A.3", "@12A.4", "@12A.4", "@12B", "@012B.1", "@11A",  "@13A", "@13A.2",
      "@2B",  "@99A",   "@100A",  "[@7A]",  "@X",   "@5",      "{@9B}", "@3A.", "@13A.2"};
  static const std::vector<std::string> kText = {"BKRA SHIS ", "BDE LEGS, ", "KA ",   "GA ",
                                                 "[*KA] ",     "[*DAG?] ",   "(NGA ", ") ",
                                                 "_PAK_ ",     "[?] ",       "[BP] "};
  const auto piece = [&](int markerPercent) {
    const unsigned pick = random() % 100;
    if (pick < static_cast<unsigned>(markerPercent)) return kMarkers[random() % kMarkers.size()];
    if (pick < 80) return kText[random() % kText.size()];
    if (pick < 90) return std::string("\n\n");
    return std::string(pick < 95 ? "\n" : "\n\n\n");
  };
  struct Case {
    const char* name;
    std::string input;
    std::int64_t partBytes;
  };
  std::vector<Case> cases;
  {
    std::string input;
    while (input.size() < 60000) input += piece(15);
    cases.push_back({"markers often", input, 700});
  }
  {
    // Markers far apart: the last one lies many parts back.
    std::string input;
    while (input.size() < 200000) input += input.size() % 70000 < 40 ? "@4A.2" : piece(0);
    cases.push_back({"markers far apart", input, 2000});
  }
  {
    // Blank lines first: no line break waits for the first text.
    std::string input(5000, '\n');
    while (input.size() < 30000) input += piece(10);
    cases.push_back({"blank lines first", input, 300});
  }
  {
    // A marker read only in a comment, and readings right after blank lines.
    std::string input;
    for (int i = 0; i < 400; ++i) {
      input += i % 3 == 0 ? "@20A KA\n[@19B]\n\n[*GA] KA [*GA]\n\n" : "SHIS [*BDE]\n\n\n";
    }
    cases.push_back({"markers in comments, readings", input, 200});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool spots : {false, true}) {
      SCOPED_TRACE(spots ? "listed" : "counted");
      const Outcome one = Convert(c.input, Format::kTei, spots, spots, 1, c.partBytes);
      const Outcome many = Convert(c.input, Format::kTei, spots, spots, 4, c.partBytes);
      EXPECT_GE(many.readings, 2);
      EXPECT_EQ(one.document, many.document);
      EXPECT_EQ(one.calls, many.calls);
    }
  }
}

TEST(PartsTest, AnInputWithoutBlankLinesConvertsWhole) {
  std::string input;
  while (input.size() < 20000) input += "BKRA SHIS BDE LEGS,\n";
  const Outcome one = Convert(input, Format::kText, true, false, 1, 100);
  const Outcome many = Convert(input, Format::kText, true, false, 4, 100);
  EXPECT_EQ(one.document, many.document);
  EXPECT_EQ(one.calls, many.calls);
}

}  // namespace
