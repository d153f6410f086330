// A host for stream tests: keeps every status text shown, in order.
#ifndef ACIP_TESTS_SUPPORT_STATUSRECORDER_H_
#define ACIP_TESTS_SUPPORT_STATUSRECORDER_H_

#include <string>
#include <vector>

#include "toolkit/Host.h"

class StatusRecorder : public Host {
 public:
  void ShowStatus(const std::string& text) override { statuses.push_back(text); }

  std::vector<std::string> statuses;
};

#endif  // ACIP_TESTS_SUPPORT_STATUSRECORDER_H_
