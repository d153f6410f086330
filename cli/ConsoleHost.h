// The command line's host of the converter: file names from the arguments,
// status texts on standard error.
#ifndef ACIP_CLI_CONSOLEHOST_H_
#define ACIP_CLI_CONSOLEHOST_H_

#include <chrono>
#include <cstdio>
#include <string>

#include "convert/ConverterHost.h"

class ConsoleHost : public ConverterHost {
 public:
  // Status texts go to *err: nothing when quiet; one line per text when
  // liveLine is false; else one line rewritten in place. *err must outlive
  // the host.
  ConsoleHost(std::string input, std::string output, bool quiet, bool liveLine, std::FILE* err);

  std::string InputFileName() override { return input; }
  std::string OutputFileName() override { return output; }
  void ClearOutputPane() override {}
  void ShowList(const TStringList&) override {}  // the table keys are not printed
  void ShowStatus(const std::string& text) override;

  // Ends the live line, leaving the last text standing. Call before printing
  // an error and at the end of the run.
  void Finish();

 private:
  void Paint(const std::string& text);

  std::string input;
  std::string output;
  bool quiet;
  bool liveLine;
  std::FILE* err;
  bool lineOpen = false;
  std::string pending;  // the last text, when its repaint was skipped
  std::chrono::steady_clock::time_point lastPaint{};
};

#endif  // ACIP_CLI_CONSOLEHOST_H_
