// The one host operation the reading stream needs: showing a status text.
#ifndef ACIP_TOOLKIT_STATUSREPORTER_H_
#define ACIP_TOOLKIT_STATUSREPORTER_H_

#include <string>

class StatusReporter {
 public:
  virtual ~StatusReporter() = default;

  // Puts text on the status line and makes it visible at once.
  virtual void ShowStatus(const std::string& text) = 0;
};

#endif  // ACIP_TOOLKIT_STATUSREPORTER_H_
