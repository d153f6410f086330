// Unicode runs on byte strings in memory, hosts that record what a
// conversion tells them, and code points shown readably: for the tests, the
// fuzzers and the benchmarks.
#ifndef ACIP_TESTS_SUPPORT_UNICODEFIXTURE_H_
#define ACIP_TESTS_SUPPORT_UNICODEFIXTURE_H_

#include <string>
#include <vector>

#include "api/Host.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/Utf8.h"
#include "unicode/UnicodeConverter.h"
#include "unicode/UnicodeHost.h"

// The same record, of a Unicode run of one file into another.
class RecordingUnicodeHost : public UnicodeHost {
 public:
  RecordingUnicodeHost(std::string input, std::string output)
      : input(std::move(input)), output(std::move(output)) {}

  std::string InputFileName() override { return input; }
  std::string OutputFileName() override { return output; }
  void ShowStatus(const std::string& text) override { statuses.push_back(text); }
  void Warn(const Warning& warning) override { warnings.push_back(warning); }

  std::string input;
  std::string output;
  std::vector<std::string> statuses;
  std::vector<Warning> warnings;
};

// What one run gave.
struct UnicodeRun {
  std::string output;
  std::vector<Warning> warnings;
  std::vector<std::string> statuses;
};

// Converts acip, named "in.acp", in memory into format with the Unicode
// engine. cacheSlots as UnicodeConverter::SetSyllableCacheSlots takes it.
UnicodeRun RunUnicode(const std::string& acip, UnicodeFormat format = UnicodeFormat::kText,
                      std::size_t cacheSlots = UnicodeConverter::kDefaultCacheSlots);

// Code points as tests show them: letters, digits and ASCII punctuation as
// themselves, everything else (spaces and line ends too) as four hex digits;
// separated by spaces. "0F40 0F0B [ # A ]"
std::string Shown(std::u32string_view text);

#endif  // ACIP_TESTS_SUPPORT_UNICODEFIXTURE_H_
