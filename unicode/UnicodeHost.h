// The operations the Unicode conversion needs of its host: the window, the
// command line or a test.
#ifndef ACIP_UNICODE_UNICODEHOST_H_
#define ACIP_UNICODE_UNICODEHOST_H_

#include <string>

#include "stream/Host.h"

class UnicodeHost : public Host {
 public:
  // The name of the ACIP file to read, as the user gave it.
  virtual std::string InputFileName() = 0;

  // The name of the file to write, as the user gave it.
  virtual std::string OutputFileName() = 0;
};

#endif  // ACIP_UNICODE_UNICODEHOST_H_
