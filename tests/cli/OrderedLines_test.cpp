#include "cli/OrderedLines.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

std::string LineOf(std::size_t file, int k) {
  std::string line = "f";
  line += std::to_string(file);
  line += ".acp:" + std::to_string(k) + ":1: warning: x";
  return line;
}

// Each file's lines added on a thread of its own, in a random interleaving:
// the output is every file's lines in the order of the files.
TEST(OrderedLinesTest, FilesInTheirOrderWhateverTheOrderOfWork) {
  static const struct {
    const char* name;
    std::size_t whileConverted, whenDone;
    const char* temporaryFolder;  // nullptr: as it is
  } kCases[] = {
      {"in memory", OrderedLines::kMemoryWhileConverted, OrderedLines::kMemoryWhenDone, nullptr},
      {"spilled line by line", 1, 0, nullptr},
      {"spilled at times", 200, 50, nullptr},
      {"no temporary folder: kept in memory", 1, 0, "/nonexistent"},
  };
  constexpr std::size_t kFiles = 8;
  constexpr int kLines = 300;
  std::string expected;
  for (std::size_t f = 0; f < kFiles; ++f) {
    for (int k = 0; k < kLines; ++k) expected += LineOf(f, k) + "\n";
  }
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const char* before = std::getenv("TMPDIR");
    const std::string saved = before != nullptr ? before : "";
    if (c.temporaryFolder != nullptr) ::setenv("TMPDIR", c.temporaryFolder, 1);
    std::FILE* file = std::tmpfile();
    ASSERT_NE(nullptr, file);
    {
      Console console(file, false);
      OrderedLines lines(console, kFiles, c.whileConverted, c.whenDone);
      std::vector<std::thread> threads;
      for (std::size_t f = 0; f < kFiles; ++f) {
        threads.emplace_back([&lines, f] {
          std::mt19937 random(static_cast<unsigned>(f));
          for (int k = 0; k < kLines; ++k) {
            lines.Line(f, LineOf(f, k));
            if (random() % 16 == 0) std::this_thread::yield();
          }
          lines.Done(f);
        });
      }
      for (auto& t : threads) t.join();
    }
    if (c.temporaryFolder != nullptr) {
      if (before != nullptr) {
        ::setenv("TMPDIR", saved.c_str(), 1);
      } else {
        ::unsetenv("TMPDIR");
      }
    }
    EXPECT_EQ(expected, Written(file));
    std::fclose(file);
  }
}

// The last file done first, the first last: nothing shows until the first
// is done, then all.
TEST(OrderedLinesTest, ALaterFileWaitsForTheFirst) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(nullptr, file);
  Console console(file, false);
  OrderedLines lines(console, 3, 8, 0);
  lines.Line(2, "c -> c.rtf");
  lines.Done(2);
  lines.Line(1, "b: warning");
  lines.Done(1);
  // The console holds lines to write them whole; its flush shows what it got.
  console.Flush();
  EXPECT_EQ("", Written(file));
  lines.Line(0, "a -> a.rtf");
  console.Flush();
  EXPECT_EQ("a -> a.rtf\n", Written(file)) << "the first file prints at once";
  lines.Done(0);
  console.Flush();
  EXPECT_EQ("a -> a.rtf\nb: warning\nc -> c.rtf\n", Written(file));
  std::fclose(file);
}

// A line once per run stands where it comes first in the order of the
// files, whichever file gave it first.
TEST(OrderedLinesTest, OnceLinesWhereTheyComeFirstInOrder) {
  for (const std::size_t memory : {std::size_t{1}, OrderedLines::kMemoryWhileConverted}) {
    SCOPED_TRACE(memory);
    std::FILE* file = std::tmpfile();
    ASSERT_NE(nullptr, file);
    {
      Console console(file, false);
      OrderedLines lines(console, 3, memory, 0);
      lines.LineOnce(2, "no table X");
      lines.Line(2, "c");
      lines.Done(2);
      lines.LineOnce(1, "no table Y");
      lines.LineOnce(1, "no table X");
      lines.Line(1, "b");
      lines.LineOnce(0, "no table Y");
      lines.Line(0, "a");
      lines.Done(0);
      lines.Done(1);
    }
    EXPECT_EQ("no table Y\na\nno table X\nb\nc\n", Written(file));
    std::fclose(file);
  }
}

}  // namespace
