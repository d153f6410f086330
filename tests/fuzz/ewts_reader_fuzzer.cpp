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

// The lines of text within its first kMostChecked bytes.
std::string FirstLines(const std::string& text) {
  constexpr std::size_t kMostChecked = 16 * 1024;
  if (text.size() <= kMostChecked) return text;
  const std::size_t end = text.find_last_of("\r\n", kMostChecked);
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const Converted text = ConvertIn(input, InputFormat::kEwts, Format::kText);
  if (!IsValidUtf8(text.output)) Fail("the text is no UTF-8");
  std::int64_t last = -1;
  for (const Warning& w : text.warnings) {
    // (Input in UTF-16 is read as its UTF-8: offsets may pass its size.)
    if (w.offset < 0 || w.line < 1 || w.column < 1) {
      Fail("a warning outside the input: " + w.what);
    }
    if (w.offset < last && w.what != "'[' never closed") Fail("warnings out of order: " + w.what);
    last = w.offset;
  }
  // The round trips of the first lines only: a long input would cost a
  // run many seconds, each new syllable's ACIP being sought afresh.
  if (const std::string fault = RoundTripFault(FirstLines(text.output)); !fault.empty()) {
    Fail(fault);
  }
  return 0;
}
