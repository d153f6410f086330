// The command line's host of the Unicode engine: file names from the run,
// status texts and warnings to the file's report.
#ifndef ACIP_CLI_UNICODECONSOLEHOST_H_
#define ACIP_CLI_UNICODECONSOLEHOST_H_

#include <string>
#include <utility>

#include "cli/FileReport.h"
#include "unicode/UnicodeHost.h"

class UnicodeConsoleHost : public UnicodeHost {
 public:
  // *report must outlive the host.
  UnicodeConsoleHost(std::string input, std::string output, FileReport& report)
      : input(std::move(input)), output(std::move(output)), report(report) {}

  std::string InputFileName() override { return input; }
  std::string OutputFileName() override { return output; }
  void ShowStatus(const std::string& text) override { report.ShowStatus(text); }
  void Warn(const InputWarning& warning) override { report.InputSpot(warning); }

 private:
  std::string input;
  std::string output;
  FileReport& report;
};

#endif  // ACIP_CLI_UNICODECONSOLEHOST_H_
