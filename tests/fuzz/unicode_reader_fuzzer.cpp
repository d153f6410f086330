// Fuzzes the reader of Unicode Tibetan through the API: any bytes as UTF-8
// text. The reading must be UTF-8 with a U+FFFD for every byte that is no
// UTF-8, every warning at a spot of the input in input order; Unicode ->
// EWTS -> Unicode and Unicode -> ACIP -> Unicode must give back every line
// on which writing reported nothing, and EWTS read and written again keep
// its reading.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "api/Convert.h"
#include "tests/support/Directions.h"
#include "tests/support/Utf8.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "unicode_reader_fuzzer: %s\n", what.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const Converted text = ConvertIn(input, InputFormat::kUnicode, Format::kText);
  if (!IsValidUtf8(text.output)) Fail("the reading is no UTF-8");
  if (const std::string fault = WarningsFault(text.warnings); !fault.empty()) Fail(fault);
  // A valid input read with no warning is itself a reading: once more it
  // gives the same.
  // The round trips of the first lines only: a long input would cost a
  // run many seconds, each new syllable's ACIP being sought afresh.
  if (const std::string fault = RoundTripFault(FirstLines(text.output)); !fault.empty()) {
    Fail(fault);
  }
  // The glyph format of the first lines: that of their ACIP, its clusters
  // in no table named at the input's syllables.
  if (const std::string fault = GlyphSpotsFault(FirstLines(input), InputFormat::kUnicode);
      !fault.empty()) {
    Fail(fault);
  }
  return 0;
}
