// Unicode runs on byte strings in memory, hosts that record what a
// conversion tells them, and code points shown readably: for the tests, the
// fuzzers and the benchmarks.
#ifndef ACIP_TESTS_SUPPORT_UNICODEFIXTURE_H_
#define ACIP_TESTS_SUPPORT_UNICODEFIXTURE_H_

#include <string>
#include <vector>

#include "api/Convert.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/Utf8.h"
#include "unicode/UnicodeConverter.h"

// Converts the file input into the file output in format through the
// Unicode engine's sources and sinks, as the API's ConvertFile makes them:
// the output refuses to be the input and takes its name once complete.
// Throws EFileStreamError as they do.
void ConvertUnicodeFile(UnicodeConverter& converter, const std::string& input,
                        const std::string& output, UnicodeFormat format, Host& host);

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
