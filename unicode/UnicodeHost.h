// The operations the Unicode conversion needs of its host: the window, the
// command line or a test.
#ifndef ACIP_UNICODE_UNICODEHOST_H_
#define ACIP_UNICODE_UNICODEHOST_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "stream/StatusReporter.h"
#include "unicode/Syllable.h"

// One doubtful or illegal spot of the input. line and column count from 1,
// the column in bytes; text is the ACIP text the warning is about.
struct InputWarning {
  std::int64_t offset = 0;
  std::int64_t line = 1;
  std::int64_t column = 1;
  IssueSeverity severity = IssueSeverity::kWarning;
  std::string what;
  std::string text;
};

class UnicodeHost : public StatusReporter {
 public:
  // The name of the ACIP file to read, as the user gave it.
  virtual std::string InputFileName() = 0;

  // The name of the file to write, as the user gave it.
  virtual std::string OutputFileName() = 0;

  // One doubtful or illegal spot; called in input order.
  virtual void Warn(const InputWarning& warning) = 0;
};

#endif  // ACIP_UNICODE_UNICODEHOST_H_
