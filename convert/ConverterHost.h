// The operations a conversion needs of its host: the window, the command line
// or a test.
#ifndef ACIP_CONVERT_CONVERTERHOST_H_
#define ACIP_CONVERT_CONVERTERHOST_H_

#include <string>

#include "stream/StatusReporter.h"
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
};

#endif  // ACIP_CONVERT_CONVERTERHOST_H_
