// Fuzzes the rich-text pane's RTF reader with any bytes: it must return, and
// what it returns must keep the promises of its header.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/RtfReader.h"

namespace {

[[noreturn]] void Fail(const char* what, std::size_t at) {
  std::fprintf(stderr, "rtf_reader_fuzzer: %s (run %zu)\n", what, at);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const RtfDocument doc = ReadRtf(bytes);
  (void)LooksLikeRtf(bytes);

  // Every character shown or named costs at least one input byte, so what
  // the reader keeps cannot outgrow its input.
  std::size_t kept = 0;
  for (const auto& name : doc.fontNames) kept += name.size();
  for (std::size_t i = 0; i < doc.runs.size(); ++i) {
    const RtfRun& run = doc.runs[i];
    kept += run.text.size();
    if (run.text.empty()) Fail("empty run", i);
    if (run.font < -1 || run.font >= static_cast<int>(doc.fontNames.size())) {
      Fail("font index outside the font table", i);
    }
    if (run.halfPoints < kMinRtfHalfPoints || run.halfPoints > kMaxRtfHalfPoints) {
      Fail("size outside its bounds", i);
    }
    if (i > 0) {
      const RtfRun& before = doc.runs[i - 1];
      if (before.font == run.font && before.halfPoints == run.halfPoints &&
          before.bold == run.bold) {
        Fail("two adjacent runs share one format", i);
      }
    }
  }
  if (kept > size) Fail("more characters than input bytes", doc.runs.size());
  return 0;
}
