// Table files, keys and lookups.
#include "convert/Tables.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "convert/ClusterIndex.h"
#include "tests/support/Conversion.h"

namespace {

using Lines = std::vector<std::string>;

// The keys shown for the prefix table when its file holds content.
Lines ShownKeys(const std::string& content) {
  ConversionFixture fixture(TableFiles{{"Prefix.txt", content}});
  RecordingHost host("", "");
  fixture.Convert("", nullptr, &host);
  return host.lists.empty() ? Lines{"<not shown>"} : host.lists[0];
}

TEST(TablesTest, EncodeKey) {
  static const struct {
    const char* name;
    std::string text;
    std::string key;
  } kCases[] = {
      {"KHY", "KHY", "75+72+89+"},
      {"G", "G", "71+"},
      {"TS", "TS", "84+83+"},
      {"ts", "ts", "116+115+"},
      {"SA+M", "SA+M", "83+65+43+77+"},
      {"0xE9", "\xe9", "-23+"},
      {"0x80", "\x80", "-128+"},
      {"0xFF", "\xff", "-1+"},
      {"0x7F", "\x7f", "127+"},
      {"NUL", std::string(1, '\0'), "0+"},
      {"empty", "", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.key, EncodeKey(c.text));
  }
}

TEST(TablesTest, TablePathJoinsWithOneSlash) {
  static const struct {
    const char* folder;
    const char* path;
  } kCases[] = {
      {"", "Prefix.txt"},
      {".", "./Prefix.txt"},
      {"tables", "tables/Prefix.txt"},
      {"tables/", "tables/Prefix.txt"},
      {"/", "/Prefix.txt"},
      {"a b/c", "a b/c/Prefix.txt"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.folder);
    EXPECT_EQ(c.path, TablePathIn(c.folder, kTableFileNames[0]));
  }
}

TEST(TablesTest, WhiteSpaceOfAnyKindSeparatesTokens) {
  const Lines expected = {"71+", "75+72+89+"};
  for (const std::string& content :
       {std::string("KHY ab\nG e\n"), std::string("KHY ab\nG e"),
        std::string("KHY\tab\r\nG   e\r\n"), std::string("  KHY\n\nab\n\n G\n e \n\n"),
        std::string("\v\fKHY ab G e")}) {
    SCOPED_TRACE(content);
    EXPECT_EQ(expected, ShownKeys(content));
  }
}

TEST(TablesTest, EmptyFilesAndTrailingKeys) {
  EXPECT_EQ(Lines{}, ShownKeys(""));
  EXPECT_EQ(Lines{}, ShownKeys(" \r\n\t "));
  EXPECT_EQ(Lines{"71+"}, ShownKeys("G e\nKHY"));  // a key with no value adds nothing
  EXPECT_EQ((Lines{"107+97+", "75+65+"}), ShownKeys("KA x\nka y\n"));
  EXPECT_EQ((Lines{"-23+", "71+"}), ShownKeys("\xe9 x\nG y\n"));
}

TEST(TablesTest, LongTokensAreReadWholeAndStayPaired) {
  const std::string longKey(20, 'K');
  const std::string longValue(40, 'v');
  ConversionFixture fixture(TableFiles{{"Prefix.txt", longKey + " " + longValue + "\nG g\n"}});
  EXPECT_EQ(Document(longValue + "-g!"), fixture.Convert(longKey + "A GA,"));
}

TEST(TablesTest, TheEntryLoadedLastWins) {
  ConversionFixture fixture(TableFiles{{"Prefix.txt", "K first\nK second\n"}});
  CConvertACIP converter;
  RecordingHost host("", "");
  EXPECT_EQ(Document("second!"), fixture.Convert("K,", &converter, &host));
  EXPECT_EQ((Lines{"75+", "75+"}), host.lists[0]);
  const std::string* value = Lookup("K", converter.PrefixTable());
  ASSERT_NE(nullptr, value);
  EXPECT_EQ("second", *value);
  EXPECT_EQ(nullptr, Lookup("KH", converter.PrefixTable()));
  EXPECT_EQ(nullptr, Lookup("", converter.PrefixTable()));
}

// A table that does not exist, also behind a dangling link, is missing.
TEST(TablesTest, MissingTablesAreSkipped) {
  ConversionFixture fixture(TableFiles{{"Suffix.txt", "K s\n"}});
  ASSERT_EQ(0, ::symlink("nowhere", fixture.dir.Path("Prefix.txt").c_str()));
  RecordingHost host("", "");
  // K only in the suffix table: written in LMantra.
  EXPECT_EQ(Document("}{\\f44\\fs48 s}{\\f42\\fs48 !"), fixture.Convert("K,", nullptr, &host));
  EXPECT_EQ(1u, host.lists.size());
  EXPECT_EQ("Initialize File: " + fixture.dir.Path("Prefix.txt"), host.statuses[0]);
  EXPECT_EQ(
      (std::vector<std::string>{fixture.dir.Path("Prefix.txt"), fixture.dir.Path("Sanskrit.txt"),
                                fixture.dir.Path("Xtras.txt")}),
      host.missingTables);
}

TEST(TablesTest, BinaryTablesLoadAsTokens) {
  std::string binary;
  for (int i = 0; i < 256; ++i) binary.push_back(static_cast<char>(i));
  binary += binary;
  ConversionFixture fixture(
      TableFiles{{"Prefix.txt", binary}, {"Sanskrit.txt", std::string(1000, '\0')}});
  EXPECT_EQ(Document(""), fixture.Convert(""));
}

TEST(TablesTest, ValuesAreWrittenVerbatim) {
  ConversionFixture fixture(TableFiles{{"Prefix.txt", "K \\{\\}\\\\\xe9\n"}});
  EXPECT_EQ(Document("\\{\\}\\\\\xe9!"), fixture.Convert("K,"));
}

TEST(TablesTest, TheClusterIndexFindsWhatLookupFinds) {
  ConversionFixture fixture(TableFiles{
      {"Prefix.txt", "K p1\nK p2\nKH p3\n\xe9\xff p4\nSA+M p5\n"},
      {"Sanskrit.txt", "K s1\nD+M s2\n"},
      {"Xtras.txt", std::string("X x1\n\0 x2\n", 10) +
                        "KKKKKKKKxKKKKKKKKK x3\nKKKKKKKKyKKKKKKKKK x4\nKHYKHYKHYK x5\n"},
      {"Suffix.txt", "K u1\nNG u2\nK u3\n"},
  });
  CConvertACIP converter;
  fixture.Convert("", &converter);
  const TStringList* const tables[] = {&converter.PrefixTable(), &converter.SanskritTable(),
                                       &converter.XtrasTable(), &converter.SuffixTable()};
  ClusterIndex index;
  index.Build(tables);
  for (const std::string& cluster : std::vector<std::string>{
           "K", "KH", "\xe9\xff", "SA+M", "D+M", "X", "NG", "G", "KHY", "", std::string(1, '\0'),
           "KKKKKKKKxKKKKKKKKK", "KKKKKKKKyKKKKKKKKK", "KKKKKKKKzKKKKKKKKK", "KHYKHYKHYK",
           "KHYKHYKHYKHYKHYKHY", "KHYKHYKHY"}) {
    SCOPED_TRACE(cluster);
    const ClusterIndex::Values* values = index.Find(cluster);
    for (int t = 0; t < ClusterIndex::kTables; ++t) {
      const std::string* expected = Lookup(cluster, *tables[t]);
      const std::string* found = values != nullptr ? values->value[t] : nullptr;
      EXPECT_EQ(expected == nullptr ? "<none>" : *expected, found == nullptr ? "<none>" : *found);
    }
  }
  EXPECT_EQ("83+65+43+77+", EncodeKey(DecodeKey("83+65+43+77+")));
  EXPECT_EQ("\xe9\x80\x7f", DecodeKey(EncodeKey("\xe9\x80\x7f")));
}

TEST(TablesTest, MantraTryUsesTheSmallGroup) {
  ConversionFixture fixture(TableFiles{{"Suffix.txt", "K s\n"}});
  EXPECT_EQ(Document("}{\\f42\\fs36 }{\\f44\\fs36 s}{\\f42\\fs36 !"), fixture.Convert("(K,"));
}

}  // namespace
