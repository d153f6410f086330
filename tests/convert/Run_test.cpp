// Whole runs: the document frame, status texts, errors, state across runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include "convert/CConvertACIP.h"
#include "tests/support/Conversion.h"
#include "toolkit/FileErrors.h"

namespace {

using Texts = std::vector<std::string>;

Texts InitTexts(const std::string& folder) {
  Texts t;
  for (const char* name : {"Prefix.txt", "Sanskrit.txt", "Xtras.txt", "Suffix.txt"}) {
    t.push_back("Initialize File: " + folder + "/" + name);
  }
  return t;
}

TEST(RunTest, DocumentFrame) {
  ExpectBodies({}, {
                       {"empty input", "", ""},
                       {"a single delimiter", ".", "}{\\f3\\fs24 .}{\\f42\\fs48 "},
                       {"end-of-file mark", "\x1a", ""},
                       {"a single NUL", std::string(1, '\0'), ""},
                       {"a single high byte", "\xe9", ""},
                       {"a lone CR", "\r", "}{\\f3\\fs24 \\par }{\\f42\\fs48 "},
                       {"a lone @", "@", "}{\\f3\\fs24 @"},
                   });
}

TEST(RunTest, StatusTextsAndEvents) {
  ConversionFixture fixture(TableFiles{{"Prefix.txt", "K k\n"}});
  RecordingHost host("", "");
  fixture.Convert(std::string(4001, '.'), nullptr, &host);
  Texts expected = InitTexts(fixture.dir.Path());
  expected.push_back("Convert input file: 2000 characters converted.");
  expected.push_back("Convert input file: 4000 characters converted.");
  expected.push_back("Converted input file: 4001 characters");
  EXPECT_EQ(expected, host.statuses);
  // Only the table that exists is shown; the pane is cleared once the files are open.
  EXPECT_EQ((Texts{"status", "list", "status", "status", "status", "clear", "status", "status",
                   "status"}),
            host.events);
  EXPECT_EQ((std::vector<Texts>{{"75+"}}), host.lists);
}

TEST(RunTest, TheOutputIsEmptiedFirst) {
  ConversionFixture fixture;
  fixture.dir.Write("in.acp.rtf", std::string(100000, 'x'));
  EXPECT_EQ(Document(""), fixture.Convert(""));
}

TEST(RunTest, AMissingInputIsAnOpenErrorAndCreatesNothing) {
  ConversionFixture fixture(TableFiles{{"Prefix.txt", "K k\n"}});
  RecordingHost host(fixture.dir.Path("lama.acp"), fixture.dir.Path("lama.acp.rtf"));
  CConvertACIP converter;
  converter.SetTableFolder(fixture.dir.Path());
  try {
    converter.Convert(host);
    FAIL() << "no error";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(
        "Cannot open file \"" + fixture.dir.Path("lama.acp") + "\": No such file or directory",
        std::string(e.what()));
  }
  EXPECT_FALSE(fixture.dir.Exists("lama.acp.rtf"));
  EXPECT_EQ(1u, host.lists.size());  // the tables were loaded and shown
  EXPECT_EQ(InitTexts(fixture.dir.Path()), host.statuses);
  // The converter is usable again afterwards.
  fixture.dir.Write("lama.acp", "K,");
  converter.Convert(host);
  EXPECT_EQ(Document("k!"), fixture.dir.Read("lama.acp.rtf"));
}

TEST(RunTest, AnOutputThatCannotBeCreatedLeavesTheInputAlone) {
  ConversionFixture fixture;
  const std::string input = fixture.dir.Write("lama.acp", "KA KHA");
  ASSERT_EQ(0, ::link(input.c_str(), fixture.dir.Path("hard.acp").c_str()));
  ASSERT_EQ(0, ::symlink(input.c_str(), fixture.dir.Path("soft.acp").c_str()));
  for (const std::string& output :
       {input, fixture.dir.Path() + "/./lama.acp", fixture.dir.Path("hard.acp"),
        fixture.dir.Path("soft.acp"), fixture.dir.Path("missing/out.rtf"), fixture.dir.Path()}) {
    SCOPED_TRACE(output);
    RecordingHost host(input, output);
    CConvertACIP converter;
    EXPECT_THROW(converter.Convert(host), EFCreateError);
    EXPECT_EQ("KA KHA", fixture.dir.Read("lama.acp"));
    EXPECT_EQ(std::count(host.events.begin(), host.events.end(), "clear"), 0);
  }
}

TEST(RunTest, TheOutputIsNeverATableFileThatWasRead) {
  ConversionFixture fixture(TableFiles{{"Prefix.txt", "K k\n"}, {"Suffix.txt", "S s\n"}});
  const std::string input = fixture.dir.Write("lama.acp", "KA,");
  ASSERT_EQ(0, ::symlink(fixture.dir.Path("Suffix.txt").c_str(), fixture.dir.Path("s").c_str()));
  for (const std::string& output : {fixture.dir.Path("Prefix.txt"),
                                    fixture.dir.Path() + "/./Suffix.txt", fixture.dir.Path("s")}) {
    SCOPED_TRACE(output);
    RecordingHost host(input, output);
    CConvertACIP converter;
    converter.SetTableFolder(fixture.dir.Path());
    try {
      converter.Convert(host);
      FAIL() << "no error";
    } catch (const EFCreateError& e) {
      EXPECT_EQ(CreateErrorMessage(output, kTableFileReason), e.what());
    }
    EXPECT_EQ("K k\n", fixture.dir.Read("Prefix.txt"));
    EXPECT_EQ("S s\n", fixture.dir.Read("Suffix.txt"));
  }
  // A table file that was not read (here: none in this folder) may be written.
  RecordingHost host(input, fixture.dir.Path("Xtras.txt"));
  CConvertACIP converter;
  converter.SetTableFolder(fixture.dir.Path());
  converter.Convert(host);
  EXPECT_EQ(Document("k!"), fixture.dir.Read("Xtras.txt"));
}

TEST(RunTest, AFullDiskIsAWriteError) {
  ConversionFixture fixture;
  const std::string input = fixture.dir.Write("lama.acp", "KA KHA");
  RecordingHost host(input, "/dev/full");
  CConvertACIP converter;
  try {
    converter.Convert(host);
    FAIL() << "no error";
  } catch (const EWriteError& e) {
    EXPECT_EQ("Cannot write file \"/dev/full\": No space left on device", std::string(e.what()));
  }
  EXPECT_EQ("KA KHA", fixture.dir.Read("lama.acp"));
}

TEST(RunTest, ASecondRunConvertsTheSameWithEveryTableEntryTwice) {
  ConversionFixture fixture(TableFiles{{"Prefix.txt", "K k\nG g\n"}, {"Suffix.txt", "NG r\n"}});
  CConvertACIP converter;
  RecordingHost first("", "");
  const std::string input = "/KA NGA/ GU\r\n";
  const std::string once = fixture.Convert(input, &converter, &first);
  RecordingHost second("", "");
  EXPECT_TRUE(BytesEqual(once, fixture.Convert(input, &converter, &second)));
  ASSERT_EQ(2u, second.lists.size());
  EXPECT_EQ((Texts{"71+", "71+", "75+", "75+"}), second.lists[0]);
  EXPECT_EQ(4, converter.PrefixTable().Count());
  EXPECT_EQ(2, converter.SuffixTable().Count());
}

TEST(RunTest, AnEditedTableTakesEffectInTheNextRun) {
  ConversionFixture fixture(TableFiles{{"Prefix.txt", "K k\n"}});
  CConvertACIP converter;
  EXPECT_EQ(Document("k!"), fixture.Convert("K,", &converter));
  fixture.dir.Write("Prefix.txt", "K q\n");
  EXPECT_EQ(Document("q!"), fixture.Convert("K,", &converter));
}

TEST(RunTest, ARunResetsOnlyFontAndSlash) {
  ConversionFixture fixture;
  CConvertACIP converter;
  fixture.Convert("1/", &converter);  // ends in LTibetan with one '/' open
  EXPECT_TRUE(converter.State().slashOpen);
  EXPECT_EQ(Document("}{\\f46\\fs48 [}{\\f42\\fs48 "), fixture.Convert("/", &converter));
  fixture.Convert("1", &converter);  // ends in Geneva
  EXPECT_EQ(3, converter.State().fontState);
  EXPECT_EQ(Document(")"), fixture.Convert("*", &converter));
}

}  // namespace
