// A status reporter for stream tests: keeps every text shown, in order.
#ifndef ACIP_TESTS_SUPPORT_STATUSRECORDER_H_
#define ACIP_TESTS_SUPPORT_STATUSRECORDER_H_

#include <string>
#include <vector>

#include "toolkit/StatusReporter.h"

class StatusRecorder : public StatusReporter {
 public:
  void ShowStatus(const std::string& text) override { statuses.push_back(text); }

  std::vector<std::string> statuses;
};

#endif  // ACIP_TESTS_SUPPORT_STATUSRECORDER_H_
