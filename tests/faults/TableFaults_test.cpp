// Table files as users may bring them: binary, empty, enormous, holding NUL
// bytes: the run goes on, and no table file changes; a directory or an
// unreadable file: the run fails.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "convert/Tables.h"
#include "tests/support/Conversion.h"
#include "tests/support/ProgramRun.h"
#include "toolkit/FileErrors.h"

namespace {

const char* const kTableNames[] = {"Prefix.txt", "Sanskrit.txt", "Xtras.txt", "Suffix.txt"};

const std::string kText = "BSGRUBS PA'I CHOS LA, ,KA+SH OM A+H [note] 12 @3B\r\n";

// Bytes of every value in a fixed scrambled order; distinct per seed.
std::string Binary(std::size_t size, unsigned seed) {
  std::string s(size, '\0');
  unsigned x = seed * 2654435761u + 1;
  for (auto& c : s) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 16);
  }
  return s;
}

// The document converted from text with the given tables, by the engine.
std::string Converted(const TableFiles& tables, const std::string& text) {
  ConversionFixture f(tables);
  return f.Convert(text);
}

// Converts text with tables; checks that the run succeeds, writes a whole
// document and leaves every table file as it was. Returns the document.
std::string ConvertedUnharmed(const TableFiles& tables, const std::string& text, bool plainTables) {
  ConversionFixture f(tables);
  std::string doc;
  EXPECT_NO_THROW(doc = f.Convert(text));
  if (plainTables) {
    EXPECT_TRUE(WholeDocument(doc));
  } else {
    EXPECT_EQ(0u, doc.rfind(RtfHeader(), 0));
    EXPECT_TRUE(doc.ends_with(RtfTrailer()));
  }
  for (const auto& [name, bytes] : tables) EXPECT_TRUE(Unchanged(f.dir.Path(name), bytes)) << name;
  return doc;
}

TEST(TableFaults, BinaryTablesAreReadAsTokens) {
  TableFiles tables;
  for (unsigned t = 0; t < 4; ++t) tables[kTableNames[t]] = Binary(64 * 1024, t);
  ConvertedUnharmed(tables, kText, false);

  TempDir dir;
  for (const auto& [name, bytes] : tables) dir.Write(name, bytes);
  dir.Write("in.acp", kText);
  EXPECT_TRUE(Succeeded(RunAcip2rtf(dir.Path(), {"-T", ".", "in.acp"}),
                        static_cast<long long>(kText.size())));
  for (const auto& [name, bytes] : tables) EXPECT_TRUE(Unchanged(dir.Path(name), bytes)) << name;
}

// Tables that hold no entry convert exactly as missing tables do.
TEST(TableFaults, TablesWithoutEntriesActAsMissingOnes) {
  const std::string none = Converted({}, kText);
  EXPECT_TRUE(WholeDocument(none));
  static const struct {
    const char* name;
    std::string content;
  } kCases[] = {
      {"empty", ""},
      {"white space only", " \t\r\n\v\f \r\n"},
      {"one key without a value", "\n  KA\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TableFiles tables;
    for (const char* name : kTableNames) tables[name] = c.content;
    EXPECT_TRUE(BytesEqual(none, ConvertedUnharmed(tables, kText, true)));
  }
}

// A table that is there but cannot be opened or read fails the run before
// anything is written: converting without it would give a wrong document.
TEST(TableFaults, ATableThatCannotBeReadFailsTheRun) {
  struct Case {
    const char* name;
    const char* table;
    std::function<void(const std::string&)> make;
    std::function<std::string(const std::string&)> message;
  };
  const Case cases[] = {
      {"a directory", "Prefix.txt",
       [](const std::string& path) { ASSERT_TRUE(std::filesystem::create_directory(path)); },
       [](const std::string& path) { return OpenErrorMessage(path, std::strerror(EISDIR)); }},
      // Opens, then fails on the first read.
      {"a read error", "Sanskrit.txt",
       [](const std::string& path) { ASSERT_EQ(0, ::symlink("/proc/self/mem", path.c_str())); },
       [](const std::string& path) { return ReadErrorMessage(path, std::strerror(EIO)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConversionFixture fixture;
    const std::string table = fixture.dir.Path(c.table);
    c.make(table);
    try {
      fixture.Convert(kText);
      ADD_FAILURE() << "no error";
    } catch (const EFileStreamError& e) {
      EXPECT_EQ(c.message(table), e.what());
    }
    EXPECT_FALSE(std::filesystem::exists(fixture.dir.Path("in.acp.rtf")));
  }
}

// A table is a file's bytes, and not too many: a pipe (which would wait for
// a writer), a link to a device that never ends and a file past the bound
// fail the run at once, naming the table.
TEST(TableFaults, PipesDevicesAndHugeFilesAreNoTables) {
  const struct {
    const char* name;
    std::function<void(const std::string&)> make;
    const char* reason;
  } kCases[] = {
      {"a FIFO", [](const std::string& path) { ASSERT_EQ(0, ::mkfifo(path.c_str(), 0600)); },
       kNotRegularReason},
      {"a link to /dev/zero",
       [](const std::string& path) { ASSERT_EQ(0, ::symlink("/dev/zero", path.c_str())); },
       kNotRegularReason},
      {"past the bound",
       [](const std::string& path) {
         // A file with a hole: no disk is spent.
         const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0600);
         ASSERT_LE(0, fd);
         ASSERT_EQ(0, ::ftruncate(fd, kMostTableBytes + 1));
         ::close(fd);
       },
       kTooLargeTableReason},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ConversionFixture fixture;
    const std::string table = fixture.dir.Path("Xtras.txt");
    c.make(table);
    const std::string expected = OpenErrorMessage(table, c.reason);
    // In a child with a deadline: reading such a table would hang or fill memory.
    EXPECT_EXIT(
        {
          ::alarm(10);
          try {
            fixture.Convert(kText);
          } catch (const EFOpenError& e) {
            std::_Exit(e.what() == expected ? 0 : 3);
          }
          std::_Exit(4);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_FALSE(std::filesystem::exists(fixture.dir.Path("in.acp.rtf")));
  }
}

// With no descriptor left, a table is not taken for a missing one.
TEST(TableFaults, NoDescriptorLeftIsAnErrorNotAMissingTable) {
  ConversionFixture fixture(TableFiles{{"Prefix.txt", "K k\n"}});
  fixture.dir.Write("in.acp", kText);
  const std::string table = fixture.dir.Path("Prefix.txt");
  const std::string expected = OpenErrorMessage(table, std::strerror(EMFILE));
  // In a child: the limit must not reach the other tests.
  const auto convertAtTheLimit = [&] {
    CConvertACIP converter;
    converter.SetTableFolder(fixture.dir.Path());
    // One run with descriptors to spare first: the sanitizers' runtimes
    // need some of their own the first time they check a type.
    RecordingHost spare(fixture.dir.Path("in.acp"), fixture.dir.Path("spare.rtf"));
    converter.Convert(spare.input, spare.output, spare);
    try {
      throw EFOpenError(table, "warming up");
    } catch (const EFOpenError& e) {
      if (e.what() == expected) std::_Exit(5);
    }
    RecordingHost host(fixture.dir.Path("in.acp"), fixture.dir.Path("in.acp.rtf"));
    const int lowest = ::dup(0);
    ::close(lowest);
    const rlimit limit{static_cast<rlim_t>(lowest), static_cast<rlim_t>(lowest)};
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) std::_Exit(2);
    try {
      converter.Convert(host.input, host.output, host);
    } catch (const EFOpenError& e) {
      std::_Exit(e.what() == expected && host.missingTables.empty() ? 0 : 3);
    }
    std::_Exit(4);
  };
  EXPECT_EXIT(convertAtTheLimit(), ::testing::ExitedWithCode(0), "");
  EXPECT_FALSE(std::filesystem::exists(fixture.dir.Path("in.acp.rtf")));
}

// Every file of a run that reads such a table fails with the error.
TEST(TableFaults, EveryFileOfARunReportsAnUnreadableTable) {
  TempDir dir;
  dir.Write("a.acp", kText);
  dir.Write("b.acp", kText);
  ASSERT_TRUE(std::filesystem::create_directories(dir.Path("tables/Xtras.txt")));
  for (const char* name : {"Prefix.txt", "Sanskrit.txt", "Suffix.txt"}) {
    dir.Write(std::string("tables/") + name, "K k\n");
  }
  const ProgramResult r =
      RunAcip2rtf(dir.Path(), {"-j", "2", "--tables", "tables", "a.acp", "b.acp"});
  const std::string error = OpenErrorMessage("tables/Xtras.txt", std::strerror(EISDIR));
  EXPECT_EQ(1, r.status);
  for (const char* input : {"a.acp", "b.acp"}) {
    EXPECT_NE(std::string::npos, r.err.find("acip2rtf: " + error + "\n")) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.Path(std::string(input) + ".rtf")));
  }
  EXPECT_NE(std::string::npos, r.err.find("0 converted, 2 failed")) << r.err;
  EXPECT_EQ(std::string::npos, r.err.find("no table file")) << r.err;
}

// A 1 MB key and a 1 MB value are read whole: nothing is cut, and the
// entries after them keep their pairing.
TEST(TableFaults, MegabyteTokensAreReadWhole) {
  const std::string bigKey(1 << 20, 'K');
  const std::string bigValue(1 << 20, 'q');
  const std::string small = Converted({{"Prefix.txt", "KKK big\nK Q\nKH w\n"}}, "KA KHA KKKA ");
  ASSERT_EQ(1, std::count(small.begin(), small.end(), 'Q'));
  std::string expected = small;
  expected.replace(expected.find('Q'), 1, bigValue);

  const TableFiles tables = {{"Prefix.txt", bigKey + " big\nK " + bigValue + "\nKH w\n"}};
  EXPECT_TRUE(BytesEqual(expected, ConvertedUnharmed(tables, "KA KHA " + bigKey + "A ", true)));
}

// Five consonants per key, none of them G (which has rules of its own).
std::string Key(int i) {
  static const char kLetters[] = "BCDFHJKLMNPQRSTVWXYZ";
  std::string k(5, ' ');
  for (int d = 4; d >= 0; --d, i /= 20) k[d] = kLetters[i % 20];
  return k;
}

std::string Value(int i) {
  std::string v = Key(i);
  for (auto& c : v) c = static_cast<char>(c - 'A' + 'a');
  return v;
}

// A table of a million entries converts as one that holds only the entries used.
TEST(TableFaults, MillionEntriesAreAllFound) {
  constexpr int kEntries = 1000000;
  const int used[] = {0, 1, kEntries / 2, kEntries - 2, kEntries - 1};
  std::string text;
  std::string few;
  for (int i : used) {
    text += Key(i) + "A ";
    few += Key(i) + " " + Value(i) + "\n";
  }
  std::string all;
  all.reserve(12u * kEntries);
  for (int i = kEntries - 1; i >= 0; --i) all += Key(i) + " " + Value(i) + "\n";

  TempDir small;
  small.Write("Prefix.txt", few);
  small.Write("in.acp", text);
  ASSERT_TRUE(Succeeded(RunAcip2rtf(small.Path(), {"-T", ".", "in.acp"}),
                        static_cast<long long>(text.size())));
  TempDir large;
  large.Write("Prefix.txt", all);
  large.Write("in.acp", text);
  EXPECT_TRUE(Succeeded(RunAcip2rtf(large.Path(), {"-T", ".", "in.acp"}),
                        static_cast<long long>(text.size())));
  EXPECT_TRUE(BytesEqual(small.Read("in.acp.rtf"), large.Read("in.acp.rtf")));
  EXPECT_TRUE(Unchanged(large.Path("Prefix.txt"), all));
}

// NUL is no white space: it belongs to the token it stands in.
TEST(TableFaults, NulBytesStayInsideTheirTokens) {
  static const char kNuls[] = "K\0 a\0b\n\0\0\0 z\n\0KH w\0\nKH w\n\0";
  const std::string nuls(kNuls, sizeof kNuls - 1);
  const TableFiles tables = {{"Prefix.txt", nuls}, {"Suffix.txt", std::string(100, '\0')}};
  EXPECT_TRUE(BytesEqual(Converted({{"Prefix.txt", "KH w\n"}}, "KHA "),
                         ConvertedUnharmed(tables, "KHA ", true)));
  ConvertedUnharmed(tables, kText, true);
}

}  // namespace
