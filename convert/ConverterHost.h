// The operations a conversion needs of its host: the window, the command line
// or a test.
#ifndef ACIP_CONVERT_CONVERTERHOST_H_
#define ACIP_CONVERT_CONVERTERHOST_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/StatusReporter.h"
#include "toolkit/TStringList.h"

class ConverterHost : public StatusReporter {
 public:
  // The name of the ACIP file to read, as the user gave it.
  virtual std::string InputFileName() = 0;

  // The name of the RTF file to write, as the user gave it.
  virtual std::string OutputFileName() = 0;

  // Removes all text from the output pane.
  virtual void ClearOutputPane() = 0;

  // Replaces the lines of the output pane by the strings of list.
  virtual void ShowList(const TStringList& list) = 0;

  // A cluster that no table holds, written as Latin in parentheses: offset is
  // the input position of its first byte, length the input bytes it and its
  // vowels span, cluster its letters, vowels the vowel letters copied after
  // it. Called in input order; the document does not depend on it.
  virtual void ClusterInNoTable(std::int64_t offset, std::int64_t length, std::string_view cluster,
                                std::string_view vowels) {
    (void)offset, (void)length, (void)cluster, (void)vowels;
  }

  // A table file that could not be opened, by the path the run tried; its
  // clusters fall back to Latin.
  virtual void TableMissing(const std::string& path) { (void)path; }
};

#endif  // ACIP_CONVERT_CONVERTERHOST_H_
