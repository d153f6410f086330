// Whole runs: the document frame, status texts, errors, state across runs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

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

// Sets the modification time of the file at path seconds into the past: a
// stamp that old proves the file unchanged.
void Age(const std::string& path, int seconds) {
  struct timespec times[2];
  ::clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= seconds;
  times[1] = times[0];
  ASSERT_EQ(0, ::utimensat(AT_FDCWD, path.c_str(), times, 0)) << path;
}

// Everything a run tells its host, in order within each kind.
void ExpectSameReport(const RecordingHost& expected, const RecordingHost& actual) {
  EXPECT_EQ(expected.events, actual.events);
  EXPECT_EQ(expected.statuses, actual.statuses);
  EXPECT_EQ(expected.lists, actual.lists);
  EXPECT_EQ(expected.noTable, actual.noTable);
  EXPECT_EQ(expected.missingTables, actual.missingTables);
}

// A text of many repeated units, which the memo writes again.
std::string Repeated(const std::string& units, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += units;
  return text;
}

TEST(RunTest, DocumentFrame) {
  ExpectBodies({}, {
                       {"empty input", "", ""},
                       {"a single delimiter", ".", "}{\\f3\\fs24 .}{\\f42\\fs48 "},
                       {"end-of-file mark", "\x1a", ""},
                       // An empty cluster, in no table, as anywhere in a text.
                       {"a single NUL", std::string(1, '\0'), kGeneva + "()" + kTib},
                       {"a single high byte", "\xe9", kGeneva + "(\xe9)" + kTib},
                       {"a lone CR", "\r", "}{\\f3\\fs24 \\par }{\\f42\\fs48 "},
                   });
}

// Every handler that can meet the end of the input converts its bytes as it
// would if a line end followed, and writes nothing for that line end: the
// body is where the body of the input with CR LF after it begins (but for a
// line end that a cluster would take in).
TEST(RunTest, TheEndOfTheInputIsConvertedAsBeforeALineEnd) {
  struct EndCase {
    const char* name;
    std::string input;
    std::string body;
    bool beforeLineEnd = true;  // body begins the body of input + CR LF
  };
  const std::string latin = kGeneva + "(";
  const std::string close = ")" + kTib;
  const std::vector<EndCase> cases = {
      {"empty input", "", ""},
      // Clusters and vowels.
      {"last consonant", "KHY", latin + "KHY" + close},
      {"closing A, the '+' look-ahead", "KA", "k"},
      {"closing vowel, the vowel sign", "KI", "k#"},
      {"G whose closing byte is last", "GI", "g\xdc"},
      {"the G look-ahead after a final G", "ZHIG", latin + "ZHI" + close + "g"},
      {"a later cluster", "KAS", "ks"},
      {"after a space", "GA KA", "g-k"},
      {"in LMantra", "NG", kMantra + "r" + kTib},
      {"an A+ join", "SA+", latin + "SA+" + close},
      {"two A+ joins", "SA+MA+", latin + "SA+MA+" + close},
      {"G, vowel, '-' and the end: no line end joins", "GA-", latin + "GA-" + close, false},
      {"a two-letter vowel", "KEE", "k\xcc"},
      {"the anusvara", "KAm", "k="},
      {"U and anusvara", "KUm", "k=^"},
      // The Latin fallback closes its parenthesis and returns to LTibetan.
      {"Latin vowels", "QO", latin + "QO" + close},
      {"Latin vowels of a later cluster", "KAXI", "k" + latin + "XI" + close},
      {"Latin U and anusvara", "H'Um", latin + "H'Um" + close},
      {"small size", "(XA", kTibSmall + kGenevaSmall + "(XA)" + kTibSmall},
      // Spaces and line breaks.
      {"a space after GA", "GA ", "g- "},
      {"a space after AG", "KAG ", "ke- "},
      {"CR LF after AG", "KAG\r\n", "ke\\par "},
      {"CR after AG", "KAG\r", "ke\\par "},
      {"LF after AG", "KAG\n", "ke"},
      // Marks, digits, page markers.
      {"a hyphen", "K-", "k"},
      {"a digit", "K1", "k" + kGeneva + "1" + kTib},
      {"a closing bracket", "]", kGeneva + "]" + kTib},
      {"a closing bracket and a space", "] ", kGeneva + "] " + kTib},
      {"a question mark", "?", kGeneva + "?" + kTib},
      {"?] and a space", "?] ", kGeneva + "?] " + kTib},
      {"'@' alone", "@", kGeneva + "@" + kTib},
      {"a page marker", "@12B", kGeneva + "@12B" + kTib},
      // Comments: the copy ends with the input, in Geneva.
      {"'[' alone", "[", kGeneva + "["},
      {"an unclosed comment", "[ab *#", kGeneva + "[ab *#"},
      {"a hand-over in a comment", "[a\r", kGeneva + "[a\\par " + kTib},
      {"'{*'", "{*", kGeneva + kTib},
  };
  const TableFiles tables = {{"Prefix.txt", "K k\nG g\n"}, {"Suffix.txt", "G e\nNG r\nS s\n"}};
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    ConversionFixture fixture(tables);
    EXPECT_TRUE(BytesEqual(c.body, fixture.Body(c.input)));
    const std::string withLineEnd = fixture.Body(c.input + "\r\n");
    EXPECT_EQ(c.beforeLineEnd, withLineEnd.starts_with(c.body)) << withLineEnd;
  }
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
    converter.Convert(host.input, host.output, host);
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
  converter.Convert(host.input, host.output, host);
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
    EXPECT_THROW(converter.Convert(host.input, host.output, host), EFCreateError);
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
      converter.Convert(host.input, host.output, host);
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
  converter.Convert(host.input, host.output, host);
  EXPECT_EQ(Document("k!"), fixture.dir.Read("Xtras.txt"));
}

TEST(RunTest, AFullDiskIsAWriteError) {
  ConversionFixture fixture;
  const std::string input = fixture.dir.Write("lama.acp", "KA KHA");
  RecordingHost host(input, "/dev/full");
  CConvertACIP converter;
  try {
    converter.Convert(host.input, host.output, host);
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
  fixture.Convert("[", &converter);  // ends in Geneva
  EXPECT_EQ(3, converter.State().fontState);
  EXPECT_EQ(Document(")"), fixture.Convert("*", &converter));
}

// Runs afresh through one converter write the documents and tell the host
// what new converters do, though the documents before leave size, bold, a
// '/' or a comment open; the tables there are read once, those missing are
// looked for each run.
TEST(RunTest, RunsAfreshAreThoseOfNewConverters) {
  ConversionFixture fixture(TableFiles{{"Prefix.txt", "K k\nG g\n"}, {"Suffix.txt", "NG r\n"}});
  for (const char* name : {"Prefix.txt", "Suffix.txt"}) Age(fixture.dir.Path(name), 60);
  const std::string inputs[] = {
      "(KA NGA,",  "_KA /GU",
      "[KA",       Repeated("KA GU NGA, XA KANG\r\n", 200),
      "KA /(GU_ ", Repeated("KA GU NGA, XA KANG\r\n", 200) + "(",
  };
  CConvertACIP kept;
  std::int64_t freshFromMemo = 0;
  for (const std::string& input : inputs) {
    SCOPED_TRACE(input.substr(0, 20));
    CConvertACIP fresh;
    RecordingHost alone("", "");
    const std::string expected = fixture.Convert(input, &fresh, &alone);
    freshFromMemo = fresh.BytesFromMemo();
    RecordingHost again("", "");
    kept.StartAfresh();
    EXPECT_TRUE(BytesEqual(expected, fixture.Convert(input, &kept, &again)));
    ExpectSameReport(alone, again);
  }
  EXPECT_EQ(2, kept.TableFilesRead());
  // The second long text is written from what the first taught the memo.
  EXPECT_GT(kept.BytesFromMemo(), freshFromMemo);
}

// A table that changed between two runs afresh is read again, whatever the
// change, and the units the memo learnt by the old one are not written again.
TEST(RunTest, ATableChangedBetweenRunsAfreshIsReadAgain) {
  static const struct {
    const char* name;
    const char* prefix;  // the new Prefix.txt, nullptr: removed
    int age;             // its new age in seconds
    const char* folder;  // the table folder of the second run, under the first
    int reads;           // the table files read by the second run
  } kCases[] = {
      {"written again, same size", "K q\nG g\n", 90, "", 1},
      {"only touched", "K k\nG g\n", 90, "", 1},
      {"written just now", "K q\nG g\n", 0, "", 1},
      {"removed", nullptr, 0, "", 0},
      {"another folder", "K k\nG g\n", 60, "other", 2},
  };
  const std::string input = Repeated("KA GA KHA, ", 300);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ConversionFixture fixture(TableFiles{{"Prefix.txt", "K k\nG g\n"}, {"Suffix.txt", "NG r\n"}});
    ::mkdir(fixture.dir.Path("other").c_str(), 0755);
    for (const char* name : {"Prefix.txt", "Suffix.txt"}) {
      Age(fixture.dir.Path(name), 60);
      fixture.dir.Write(std::string("other/") + name, fixture.dir.Read(name));
      Age(fixture.dir.Path(std::string("other/") + name), 60);
    }
    CConvertACIP kept;
    kept.StartAfresh();
    const std::string before = fixture.Convert(input, &kept);
    ASSERT_EQ(2, kept.TableFilesRead());

    const std::string changed = fixture.dir.Path(std::string(c.folder) + "/Prefix.txt");
    if (c.prefix != nullptr) {
      fixture.dir.Write(std::string(c.folder) + "/Prefix.txt", c.prefix);
      if (c.age > 0) Age(changed, c.age);
    } else {
      ASSERT_EQ(0, ::unlink(changed.c_str()));
    }
    const std::string folder = fixture.dir.Path(c.folder);
    CConvertACIP fresh;
    fresh.SetTableFolder(folder);
    RecordingHost alone("", "");
    fresh.Convert(fixture.dir.Path("in.acp"), fixture.dir.Path("in.acp.rtf"), alone);
    const std::string expected = fixture.dir.Read("in.acp.rtf");

    kept.StartAfresh();
    kept.SetTableFolder(folder);
    RecordingHost again("", "");
    kept.Convert(fixture.dir.Path("in.acp"), fixture.dir.Path("in.acp.rtf"), again);
    EXPECT_TRUE(BytesEqual(expected, fixture.dir.Read("in.acp.rtf")));
    ExpectSameReport(alone, again);
    EXPECT_EQ(2 + c.reads, kept.TableFilesRead());
    EXPECT_EQ(c.prefix != nullptr && c.prefix[2] == 'k', expected == before);
  }
}

// A table written a moment ago may change again within its clock's tick,
// keeping its stamp: its bytes are kept and compared, whatever the stamp
// says, until a run finds the file older.
TEST(RunTest, ATableJustWrittenIsComparedByItsBytes) {
  static const struct {
    const char* name;
    const char* prefix;  // written over Prefix.txt before the run, or nullptr
    int age;             // then its age in seconds
    const char* document;
    int reads;  // the table files read by the runs so far
  } kRuns[] = {
      {"first", nullptr, 0, "k!", 1},
      {"unchanged", nullptr, 0, "k!", 1},
      {"the same bytes written again", "K k\n", 0, "k!", 1},
      {"other bytes of the same size", "K q\n", 0, "q!", 2},
      {"older now", nullptr, 60, "q!", 2},
      {"settled: compared by its stamp", nullptr, 0, "q!", 2},
      {"touched, the same bytes", "K q\n", 60, "q!", 3},
  };
  ConversionFixture fixture(TableFiles{{"Prefix.txt", "K k\n"}});
  CConvertACIP kept;
  for (const auto& r : kRuns) {
    SCOPED_TRACE(r.name);
    if (r.prefix != nullptr) fixture.dir.Write("Prefix.txt", r.prefix);
    if (r.age > 0) Age(fixture.dir.Path("Prefix.txt"), r.age);
    kept.StartAfresh();
    EXPECT_EQ(Document(r.document), fixture.Convert("K,", &kept));
    EXPECT_EQ(r.reads, kept.TableFilesRead());
  }
}

}  // namespace
