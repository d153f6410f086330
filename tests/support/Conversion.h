// Converting byte strings in a temporary folder, and comparing RTF bytes.
#ifndef ACIP_TESTS_SUPPORT_CONVERSION_H_
#define ACIP_TESTS_SUPPORT_CONVERSION_H_

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "convert/CConvertACIP.h"
#include "tests/support/Documents.h"
#include "tests/support/FontGroups.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/TempDir.h"

// Table file contents by bare name ("Prefix.txt", ...); absent names are
// not written, so those tables are skipped.
using TableFiles = std::map<std::string, std::string>;

// A folder holding the tables, in which inputs are converted.
class ConversionFixture {
 public:
  explicit ConversionFixture(const TableFiles& tables = {});

  // Writes acip as "in.acp", converts it with converter (fresh state when
  // null) into "in.acp.rtf" and returns the RTF bytes. host, when given,
  // receives the record of the run.
  std::string Convert(const std::string& acip, CConvertACIP* converter = nullptr,
                      RecordingHost* host = nullptr);

  // As Convert, but returns what lies between the header and the trailer,
  // or "<not a document> " followed by the whole output.
  std::string Body(const std::string& acip, CConvertACIP* converter = nullptr,
                   RecordingHost* host = nullptr);

  TempDir dir;
};

// One conversion case: a name, the ACIP input and the expected body.
struct BodyCase {
  const char* name;
  std::string input;
  std::string body;
};

// Converts every case in a fresh converter with tables and checks its body.
void ExpectBodies(const TableFiles& tables, const std::vector<BodyCase>& cases);

// Passes when the byte strings are equal; otherwise names the first
// differing offset and shows both sides around it.
::testing::AssertionResult BytesEqual(const std::string& expected, const std::string& actual);

#endif  // ACIP_TESTS_SUPPORT_CONVERSION_H_
