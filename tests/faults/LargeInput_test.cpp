// Inputs past 2 GiB, made cheaply as sparse files: positions, counters and
// the status texts stay right beyond 2^31 bytes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "convert/CConvertACIP.h"
#include "stream/MyFileStream.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/StatusRecorder.h"
#include "tests/support/TempDir.h"

namespace {

constexpr std::int64_t k2GiB = std::int64_t{1} << 31;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

// A file of size bytes that takes (almost) no room: all NUL bytes.
std::string SparseFile(const TempDir& dir, const std::string& name, std::int64_t size) {
  const std::string path = dir.Write(name, "");
  EXPECT_EQ(0, ::truncate(path.c_str(), size));
  return path;
}

TEST(LargeInput, StreamPositionsAndCountsPast2GiB) {
  TempDir dir;
  const std::int64_t size = k2GiB + 4096 + 7;
  StatusRecorder reporter;
  MyFileStream input(SparseFile(dir, "big.acp", size), kFmOpenReadShared, &reporter);

  input.SetPos(k2GiB - 2);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(0, input.ReadChar());
  EXPECT_EQ(k2GiB + 2, input.GetPos());
  EXPECT_EQ(k2GiB + 2, input.CharCount());

  // Stepping back across the 2^31 boundary.
  input.SetPos(input.GetPos() - 3);
  EXPECT_EQ(k2GiB - 1, input.GetPos());
  EXPECT_EQ(k2GiB - 1, input.CharCount());

  input.SetPos(size - 3);
  for (int i = 0; i < 3; ++i) input.ReadChar();
  EXPECT_FALSE(input.AtEnd());
  EXPECT_EQ(size, input.GetPos());
  input.ReadChar();
  EXPECT_TRUE(input.AtEnd());
  ASSERT_FALSE(reporter.statuses.empty());
  EXPECT_EQ("Converted input file: " + std::to_string(size) + " characters",
            reporter.statuses.back());
}

// Keeps what a run past 2 GiB shows without storing a million texts.
class CountingHost : public FileNamesHost {
 public:
  using FileNamesHost::FileNamesHost;
  void ShowStatus(const std::string& text) override {
    static const std::string kProgress = "Convert input file: ";
    if (text.rfind(kProgress, 0) != 0) {
      others.push_back(text);
    } else if (text ==
               kProgress + std::to_string(2000 * (progressTexts + 1)) + " characters converted.") {
      ++progressTexts;
    } else if (outOfStep.empty()) {
      outOfStep = text;
    }
  }

  std::int64_t progressTexts = 0;  // in step: 2000, 4000, ... characters
  std::string outOfStep;           // the first progress text out of step
  std::vector<std::string> others;
};

// The whole run over an input a little past 2^31 bytes of NULs (one long
// cluster of nothing): every count it shows is past the 32-bit range.
TEST(LargeInput, ConversionCountsPast2GiB) {
  if (kSanitized) {
    GTEST_SKIP() << "reads 2 GiB: a minute under the sanitizers; the stream test above "
                    "covers the positions there";
  }
  TempDir dir;
  constexpr std::int64_t kSize = 2147484000;  // a multiple of 2000 past 2^31
  static_assert(kSize > k2GiB && kSize % 2000 == 0);
  CountingHost host(SparseFile(dir, "big.acp", kSize), dir.Path("big.rtf"));
  CConvertACIP converter;
  converter.SetTableFolder(dir.Path());
  converter.Convert(host.input, host.output, host);
  EXPECT_EQ(kSize / 2000, host.progressTexts);
  EXPECT_EQ("", host.outOfStep);
  ASSERT_FALSE(host.others.empty());
  EXPECT_EQ("Converted input file: " + std::to_string(kSize) + " characters", host.others.back());
  EXPECT_TRUE(WholeDocument(dir.Read("big.rtf")));
}

}  // namespace
