// The input buffer reads the input in blocks however often the reader looks
// ahead of the block in hand.
#include "unicode/InputBuffer.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/UnicodeFixture.h"
#include "toolkit/Source.h"

namespace {

// A source that counts the calls that read it.
class CountingSource : public Source {
 public:
  explicit CountingSource(std::string_view bytes) : Source("in.acp"), bytes(bytes) {}

  std::int64_t Read(void* buffer, std::int64_t count) override {
    ++reads;
    return bytes.Read(buffer, count);
  }
  void Seek(std::int64_t offset) override { bytes.Seek(offset); }
  std::unique_ptr<Source> ReadAgain() const override { return bytes.ReadAgain(); }
  std::int64_t Size() const override { return bytes.Size(); }

  int reads = 0;

 private:
  StringSource bytes;
};

// Each bracket looks ahead for its closing one; the look-ahead tops the
// buffer up as far as it has room, not by the few bytes passed since the
// bracket before: a refill and a top-up a block at most.
TEST(InputBufferTest, LookingAheadAtEachBracketReadsInBlocks) {
  static const struct {
    const char* name;
    std::string unit;
  } kCases[] = {
      {"comments", "[A] KA "},
      {"braces", "{KA} GA "},
      {"unclosed on their lines", "[KA\nGA "},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string input;
    while (input.size() < 1000000) input += c.unit;
    CountingSource in(input);
    std::string output;
    StringSink out(&output);
    RecordingApiHost host;
    UnicodeConverter converter;
    converter.Convert(in, out, UnicodeFormat::kText, in.Name(), host);
    const auto blocks = static_cast<int>(input.size() / InputBuffer::kBlock) + 1;
    EXPECT_LE(in.reads, 2 * blocks + 2);
    EXPECT_TRUE(RunUnicode(input).output == output);
  }
}

}  // namespace
