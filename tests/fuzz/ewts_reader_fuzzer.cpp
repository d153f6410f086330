// Fuzzes the EWTS reader through the API: any bytes as EWTS, read into
// Unicode text. The text must be UTF-8, every warning at a spot of the
// input in input order; the EWTS written from that text must read back to
// it line for line wherever writing it reported nothing, and be written
// again as it was; the ACIP written from it likewise.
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
  std::fprintf(stderr, "ewts_reader_fuzzer: %s\n", what.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const Converted text = ConvertIn(input, InputFormat::kEwts, Format::kText);
  if (!IsValidUtf8(text.output)) Fail("the text is no UTF-8");
  if (const std::string fault = WarningsFault(text.warnings, "'[' never closed"); !fault.empty()) {
    Fail(fault);
  }
  // The round trips of the first lines only: a long input would cost a
  // run many seconds, each new syllable's ACIP being sought afresh.
  if (const std::string fault = RoundTripFault(FirstLines(text.output)); !fault.empty()) {
    Fail(fault);
  }
  // The glyph format of the first lines: that of their ACIP, its clusters
  // in no table named at the input's syllables.
  if (const std::string fault = GlyphSpotsFault(FirstLines(input), InputFormat::kEwts);
      !fault.empty()) {
    Fail(fault);
  }
  return 0;
}
