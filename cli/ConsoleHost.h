// The command line's host of the glyph engine: file names from the run,
// status texts and findings to the file's report.
#ifndef ACIP_CLI_CONSOLEHOST_H_
#define ACIP_CLI_CONSOLEHOST_H_

#include <string>

#include "cli/FileReport.h"
#include "convert/ConverterHost.h"
#include "stream/LineCounter.h"

class ConsoleHost : public ConverterHost {
 public:
  // *report must outlive the host.
  ConsoleHost(std::string input, std::string output, FileReport& report);

  std::string InputFileName() override { return input; }
  std::string OutputFileName() override { return output; }
  void ClearOutputPane() override {}
  void ShowList(const TStringList&) override {}  // the table keys are not printed
  void ShowStatus(const std::string& text) override { report.ShowStatus(text); }
  void ClusterInNoTable(std::int64_t offset, std::string_view cluster,
                        std::string_view vowels) override;
  void TableMissing(const std::string& path) override { report.TableMissing(path); }

 private:
  std::string input;
  std::string output;
  FileReport& report;
  LineCounter lines;    // of input, read only when spots are wanted
  std::string written;  // the fallback as the document has it, reused
};

#endif  // ACIP_CLI_CONSOLEHOST_H_
