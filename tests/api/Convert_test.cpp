// The public API: conversions in memory are the conversions of files, one
// warning type for both engines, the refusals and errors of ConvertFile.
#include "api/Convert.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "api/Converter.h"
#include "api/TableFolder.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/TempDir.h"

namespace {

// Two clusters the tables hold, one they do not, a tab and a control byte.
const std::string kInput = "KA XQO\tKHA\x01 GA\nKA ";
const char kPrefix[] = "K a KH b G c";

class ConvertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("Prefix.txt", kPrefix);
    dir.Write("in.acp", kInput);
  }
  ConvertOptions Options(Format format) const {
    ConvertOptions o;
    o.format = format;
    o.tableFolder = dir.Path();
    o.inputName = dir.Path("in.acp");
    return o;
  }
  TempDir dir;
};

TEST_F(ConvertTest, StringsConvertAsFilesDo) {
  for (const FormatInfo& f : Formats()) {
    SCOPED_TRACE(std::string(f.name));
    RecordingApiHost fromFile;
    RecordingApiHost fromString;
    const std::string output = dir.Path("out" + std::string(f.extension));
    ConvertFile(dir.Path("in.acp"), output, Options(f.format), fromFile);
    const std::string document = ConvertString(kInput, Options(f.format), &fromString);
    EXPECT_FALSE(document.empty());
    EXPECT_EQ(dir.Read("out" + std::string(f.extension)), document);
    EXPECT_EQ(fromFile.statuses, fromString.statuses);
    EXPECT_EQ(ConvertedText(static_cast<std::int64_t>(kInput.size())), fromString.statuses.back());
    EXPECT_EQ(fromFile.warnings.size(), fromString.warnings.size());
    EXPECT_EQ(fromFile.missingTables, fromString.missingTables);
  }
}

TEST_F(ConvertTest, FormatsAreFoundByName) {
  ASSERT_FALSE(Formats().empty());
  EXPECT_EQ(Format::kLTibetanRtf, Formats()[0].format);
  for (const FormatInfo& f : Formats()) {
    ASSERT_NE(nullptr, FindFormat(f.name));
    EXPECT_EQ(f.format, FindFormat(f.name)->format);
    EXPECT_EQ("a.acp" + std::string(f.extension), DefaultOutputName("a.acp", f.format));
  }
  EXPECT_EQ(nullptr, FindFormat("rtf2"));
  // Every host takes the names users type, in any letter case.
  EXPECT_EQ(Format::kText, FindFormat("TXT")->format);
  EXPECT_EQ(Format::kUnicodeRtf, FindFormat("Unicode-RTF")->format);
  EXPECT_EQ(Format::kHtml, FindFormatOfOutput("dir.rtf/a.HTM")->format);
  EXPECT_EQ(Format::kUnicodeRtf, FindFormatOfOutput("a.unicode.rtf")->format);
  EXPECT_EQ(Format::kTei, FindFormatOfOutput("a.tei")->format);
  EXPECT_EQ(Format::kTei, FindFormatOfOutput("a.XML")->format);
  EXPECT_EQ(nullptr, FindFormatOfOutput("a.doc"));
}

// Both engines report the raw input bytes of a spot, its length in input
// bytes and its line and column.
TEST_F(ConvertTest, WarningsCarryTheRawBytesAndTheirLength) {
  struct Expected {
    std::int64_t offset, line, column, length;
    std::string what, text;
  };
  const struct {
    Format format;
    std::vector<Expected> warnings;
  } kCases[] = {
      {Format::kLTibetanRtf,
       {{3, 1, 4, 3, std::string(kNoTableWhat), "XQO"},
        {6, 1, 7, 4, std::string(kNoTableWhat), "\tKHA"},
        {10, 1, 11, 1, std::string(kNoTableWhat), "\x01"}}},
      {Format::kText,
       {{3, 1, 4, 1, "letter that ACIP does not use", "X"},
        {4, 1, 5, 1, "letter that ACIP does not use", "Q"},
        {6, 1, 7, 1, "tab taken as a space", "\t"},
        {10, 1, 11, 1, "control byte 0x01", "\x01"}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(InfoOf(c.format).name));
    ConvertOptions options = Options(c.format);
    options.locateWarnings = true;
    RecordingApiHost host;
    ConvertString(kInput, options, &host);
    const std::vector<Warning>& got = host.warnings;
    ASSERT_EQ(c.warnings.size(), got.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      const Expected& e = c.warnings[i];
      EXPECT_EQ(e.offset, got[i].offset) << i;
      EXPECT_EQ(e.line, got[i].line) << i;
      EXPECT_EQ(e.column, got[i].column) << i;
      EXPECT_EQ(e.length, got[i].length) << i;
      EXPECT_EQ(e.what, got[i].what) << i;
      EXPECT_EQ(e.text, got[i].text) << i;
    }
  }
}

// A spot's length counts the input bytes it spans, also those that add no
// letter (a NUL inside a cluster of the glyph engine, an illegal byte that
// parts a syllable of the Unicode engine): the bytes from its offset, NULs
// left out, are its text.
TEST_F(ConvertTest, ASpotSpansTheInputBytesOfItsText) {
  const std::string inputs[] = {
      std::string("KA M\x01Z KA", 9),
      std::string("KA M\0Z KA", 9),
      std::string("KA XQ\0\0O KHA\0x GA", 18),
  };
  for (const Format format : {Format::kLTibetanRtf, Format::kText}) {
    for (std::size_t i = 0; i < std::size(inputs); ++i) {
      SCOPED_TRACE(std::string(InfoOf(format).name) + " " + std::to_string(i));
      const std::string& input = inputs[i];
      ConvertOptions options = Options(format);
      options.locateWarnings = true;
      RecordingApiHost host;
      ConvertString(input, options, &host);
      ASSERT_FALSE(host.warnings.empty());
      for (const Warning& w : host.warnings) {
        ASSERT_LE(w.offset + w.length, static_cast<std::int64_t>(input.size())) << w.text;
        std::string spanned = input.substr(w.offset, w.length);
        std::erase(spanned, '\0');
        std::string text = w.text;
        std::erase(text, '\0');
        EXPECT_EQ(text, spanned) << w.what;
      }
    }
  }
}

// A digit that cuts a word is the spot, the word its text: the spot's bytes
// lie in the input, so a jump to them selects the digit.
TEST_F(ConvertTest, ADigitInsideASyllableIsItsSpot) {
  ConvertOptions options = Options(Format::kText);
  options.locateWarnings = true;
  RecordingApiHost host;
  ConvertString("KA TO9", options, &host);
  ASSERT_EQ(1u, host.warnings.size());
  const Warning& w = host.warnings[0];
  EXPECT_EQ(5, w.offset);
  EXPECT_EQ(6, w.column);
  EXPECT_EQ(1, w.length);
  EXPECT_EQ("TO9", w.text);
}

// One Converter keeps its glyph engine: a second run adds the table files to
// what the tables hold and carries the engine's state on (a run that ended
// inside a size or bold change starts the next one so), where the free
// function starts afresh each time. The host sees each table as it is read,
// then the pane cleared once the output is made; a cluster's warning says
// which of its bytes are letters.
TEST_F(ConvertTest, AConverterKeepsTheGlyphEngineFromRunToRun) {
  class PaneHost : public RecordingApiHost {
   public:
    void ShowList(const TStringList& list) override {
      events.push_back("list " + std::to_string(list.Count()));
    }
    void ClearOutputPane() override { events.push_back("clear"); }
    std::vector<std::string> events;
  };
  const std::string input = dir.Write("state.acp", "1_KA(KA XQO ");
  const std::string output = dir.Path("state.rtf");
  const ConvertOptions options = Options(Format::kLTibetanRtf);
  std::vector<std::string> fresh, kept;
  std::vector<std::vector<std::string>> keptEvents;
  Converter converter;
  for (int run = 0; run < 2; ++run) {
    RecordingApiHost host;
    ConvertFile(input, output, options, host);
    fresh.push_back(dir.Read("state.rtf"));
    PaneHost pane;
    converter.ConvertFile(input, output, options, pane);
    kept.push_back(dir.Read("state.rtf"));
    keptEvents.push_back(pane.events);
    ASSERT_EQ(1u, pane.warnings.size());
    EXPECT_EQ("XQO", pane.warnings[0].text);
    EXPECT_EQ(2, pane.warnings[0].clusterBytes);
  }
  EXPECT_EQ(fresh[0], fresh[1]);
  EXPECT_EQ(fresh[0], kept[0]);
  EXPECT_NE(kept[0], kept[1]);
  // Prefix.txt's three entries, then again added to them; the other tables
  // are missing.
  EXPECT_EQ((std::vector<std::string>{"list 3", "clear"}), keptEvents[0]);
  EXPECT_EQ((std::vector<std::string>{"list 6", "clear"}), keptEvents[1]);

  // A conversion in memory goes through the same engine; no pane to clear.
  PaneHost pane;
  StringSource in("KA ", "mem");
  std::string document;
  StringSink out(&document);
  converter.Convert(in, out, options, pane);
  EXPECT_EQ((std::vector<std::string>{"list 9"}), pane.events);
  EXPECT_FALSE(document.empty());
}

// A Converter whose glyph runs start afresh (as a batch of files has them)
// writes every document and tells its host everything as the free function
// does, though one document leaves size, bold or a comment open for the
// next, and reads the tables once while they do not change; a table changed
// between two files is read again.
TEST_F(ConvertTest, GlyphRunsAfreshAreTheRunsOfTheFreeFunction) {
  class EventHost : public RecordingApiHost {
   public:
    void ShowStatus(const std::string& text) override { events.push_back("status " + text); }
    void ShowList(const TStringList& list) override {
      std::string keys = "list";
      for (std::int64_t i = 0; i < list.Count(); ++i) keys += " " + list.Strings(i);
      events.push_back(keys);
    }
    void ClearOutputPane() override { events.push_back("clear"); }
    void TableMissing(const std::string& path) override { events.push_back("missing " + path); }
    void Warn(const Warning& w) override {
      events.push_back("warn " + std::to_string(w.line) + ":" + std::to_string(w.column) + " " +
                       w.text);
    }
    std::vector<std::string> events;
  };
  // Old enough for its stamp to prove it unchanged.
  const auto aged =
      std::filesystem::last_write_time(dir.Path("Prefix.txt")) - std::chrono::hours(1);
  std::filesystem::last_write_time(dir.Path("Prefix.txt"), aged);
  static const struct {
    const char* input;
    const char* prefix;  // written over Prefix.txt before the file, or nullptr
  } kFiles[] = {
      {"1_KA(KA XQO ", nullptr},           {"KA KHA\nGA XQO ", nullptr}, {"[KA KH", nullptr},
      {"KA KHA\nGA XQO ", "K d KH b G c"}, {"KA KHA\nGA XQO ", nullptr},
  };
  ConvertOptions options = Options(Format::kLTibetanRtf);
  options.locateWarnings = true;
  Converter converter(GlyphRuns::kAfresh);
  std::vector<std::string> documents;
  for (const auto& f : kFiles) {
    SCOPED_TRACE(f.input);
    if (f.prefix != nullptr) dir.Write("Prefix.txt", f.prefix);
    const std::string input = dir.Write("batch.acp", f.input);
    EventHost alone;
    ConvertFile(input, dir.Path("alone.rtf"), options, alone);
    EventHost kept;
    converter.ConvertFile(input, dir.Path("kept.rtf"), options, kept);
    EXPECT_EQ(dir.Read("alone.rtf"), dir.Read("kept.rtf"));
    EXPECT_EQ(alone.events, kept.events);
    documents.push_back(dir.Read("kept.rtf"));
  }
  EXPECT_NE(documents[1], documents[3]);
  EXPECT_EQ(documents[3], documents[4]);
}

TEST_F(ConvertTest, TheTablesAreThoseOfTheFolderGiven) {
  RecordingApiHost host;
  ConvertOptions options = Options(Format::kLTibetanRtf);
  options.tableFolder = dir.Path("none");
  ConvertString("KA ", options, &host);
  EXPECT_EQ(4u, host.missingTables.size());
  EXPECT_EQ(InitializeText(TablePathIn(dir.Path("none"), "Prefix.txt")), host.statuses[0]);
}

// No format writes over the input or a table file, whatever the spelling.
TEST_F(ConvertTest, NoFormatWritesOverTheInputOrATable) {
  dir.Write("Suffix.txt", "K d");
  std::filesystem::create_symlink("Suffix.txt", dir.Path("link"));
  const struct {
    std::string output;
    const char* reason;
  } kRefused[] = {
      {dir.Path("in.acp"), kSameFileReason},
      {dir.Path("./Prefix.txt"), kTableFileReason},
      {dir.Path("link"), kTableFileReason},
  };
  for (const FormatInfo& f : Formats()) {
    for (const auto& r : kRefused) {
      SCOPED_TRACE(std::string(f.name) + " " + r.output);
      RecordingApiHost host;
      try {
        ConvertFile(dir.Path("in.acp"), r.output, Options(f.format), host);
        ADD_FAILURE() << "not refused";
      } catch (const EFCreateError& e) {
        EXPECT_EQ(CreateErrorMessage(r.output, r.reason), e.what());
      }
    }
  }
  EXPECT_EQ(kInput, dir.Read("in.acp"));
  EXPECT_EQ(kPrefix, dir.Read("Prefix.txt"));
  EXPECT_EQ("K d", dir.Read("Suffix.txt"));
}

TEST_F(ConvertTest, FileErrorsKeepTheFileAndTheSystemsError) {
  RecordingApiHost host;
  try {
    ConvertFile(dir.Path("missing.acp"), dir.Path("out.txt"), Options(Format::kText), host);
    ADD_FAILURE() << "no error";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(ENOENT, e.Error());
    EXPECT_EQ(dir.Path("missing.acp"), e.FileName());
    EXPECT_EQ(OpenErrorMessage(dir.Path("missing.acp"), "No such file or directory"), e.what());
    EXPECT_EQ("No such file or directory", e.Reason());
  }
  EXPECT_FALSE(dir.Exists("out.txt"));
}

// The system would take a name only up to a NUL: no file is opened or made
// by the part before it, and the error shows the whole name.
TEST_F(ConvertTest, ANameHoldingANulIsRefusedBeforeAnythingIsOpened) {
  using namespace std::string_literals;
  const std::string nulOutput = dir.Path("in.acp") + "\0.txt"s;
  const std::string nulInput = dir.Path("Prefix.txt") + "\0.acp"s;
  const std::string nulFolder = dir.Path("none") + "\0"s;
  const struct {
    const char* name;
    std::string input;
    std::string output;
    std::string folder;
    std::string refused;
  } kCases[] = {
      {"output", dir.Path("in.acp"), nulOutput, dir.Path(), nulOutput},
      {"input", nulInput, dir.Path("out"), dir.Path(), nulInput},
      {"table folder", dir.Path("in.acp"), dir.Path("out"), nulFolder, nulFolder},
  };
  for (const FormatInfo& f : Formats()) {
    for (const auto& c : kCases) {
      SCOPED_TRACE(std::string(f.name) + " " + c.name);
      RecordingApiHost host;
      ConvertOptions options = Options(f.format);
      options.tableFolder = c.folder;
      try {
        ConvertFile(c.input, c.output, options, host);
        ADD_FAILURE() << "not refused";
      } catch (const EFNameError& e) {
        EXPECT_EQ(EINVAL, e.Error());
        EXPECT_EQ(c.refused, e.FileName());
        EXPECT_EQ(NameErrorMessage(c.refused), e.what());
        EXPECT_EQ(kNulInNameReason, e.Reason());
      }
      EXPECT_TRUE(host.statuses.empty());
      EXPECT_TRUE(host.missingTables.empty());
    }
  }
  EXPECT_EQ("Invalid file name '" + dir.Path("in.acp") + "'$'\\0''.txt': it holds a NUL byte",
            NameErrorMessage(nulOutput));
  EXPECT_EQ(kInput, dir.Read("in.acp"));
  EXPECT_EQ(kPrefix, dir.Read("Prefix.txt"));
  EXPECT_EQ(2, std::distance(std::filesystem::directory_iterator(dir.Path()),
                             std::filesystem::directory_iterator()));
}

}  // namespace
