// A child process ended by a signal at the moment it starts writing an
// output: the worst moment for what it leaves behind.
#ifndef ACIP_TESTS_SUPPORT_SIGNALRUN_H_
#define ACIP_TESTS_SUPPORT_SIGNALRUN_H_

#include <functional>
#include <string>
#include <vector>

struct SignalRunResult {
  bool caught = false;  // the signal came while the child was writing
  int status = 0;       // as waitpid gives it
};

// Forks, runs child (which execs) in folder, the child and this process on
// one core, so that the child is stopped anywhere a switch can fall. As soon
// as the child holds a file of folder open other than those named in
// inputs, sends it sig, and waits for it to end. When the child ends (or 60
// seconds pass) without that, it is killed and caught is false.
SignalRunResult KillWhenWriting(const std::function<void()>& child, const std::string& folder,
                                const std::vector<std::string>& inputs, int sig);

// The names in folder other than those in known.
std::vector<std::string> OtherFiles(const std::string& folder,
                                    const std::vector<std::string>& known);

#endif  // ACIP_TESTS_SUPPORT_SIGNALRUN_H_
