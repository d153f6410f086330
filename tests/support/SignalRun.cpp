// Forking, pinning to one core, watching a child's open files, signalling.
#include "tests/support/SignalRun.h"

#include <dirent.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>

namespace {

constexpr auto kLongest = std::chrono::seconds(60);

// True when pid holds open a file in folder that is not one of inputs: an
// output, with or without a name.
bool Writing(pid_t pid, const std::string& folder, const std::vector<std::string>& inputs) {
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  DIR* dir = ::opendir(fds.c_str());
  if (dir == nullptr) return false;
  bool writing = false;
  while (const dirent* entry = ::readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    char target[PATH_MAX];
    const ssize_t n = ::readlink((fds + "/" + entry->d_name).c_str(), target, sizeof target);
    if (n <= 0) continue;
    const std::string path(target, static_cast<std::size_t>(n));
    if (path.size() <= folder.size() + 1 || path.compare(0, folder.size() + 1, folder + "/") != 0) {
      continue;
    }
    const std::string name = path.substr(folder.size() + 1);
    if (std::find(inputs.begin(), inputs.end(), name) == inputs.end()) {
      writing = true;
      break;
    }
  }
  ::closedir(dir);
  return writing;
}

}  // namespace

SignalRunResult KillWhenWriting(const std::function<void()>& child, const std::string& given,
                                const std::vector<std::string>& inputs, int sig) {
  // As /proc names the files.
  const std::string folder = std::filesystem::canonical(given).string();
  cpu_set_t before;
  CPU_ZERO(&before);
  ::sched_getaffinity(0, sizeof before, &before);
  cpu_set_t one;
  CPU_ZERO(&one);
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &before)) {
      CPU_SET(cpu, &one);
      break;
    }
  }
  ::sched_setaffinity(0, sizeof one, &one);
  SignalRunResult result;
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(120);
    child();
    ::_exit(121);
  }
  if (pid > 0) {
    const auto deadline = std::chrono::steady_clock::now() + kLongest;
    int status = 0;
    bool ended = false;
    while (std::chrono::steady_clock::now() < deadline) {
      if (Writing(pid, folder, inputs)) {
        ::kill(pid, sig);
        result.caught = true;
        break;
      }
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        ended = true;
        break;
      }
    }
    if (!result.caught && !ended) ::kill(pid, SIGKILL);
    if (!ended) ::waitpid(pid, &status, 0);
    result.status = status;
  }
  ::sched_setaffinity(0, sizeof before, &before);
  return result;
}

std::vector<std::string> OtherFiles(const std::string& folder,
                                    const std::vector<std::string>& known) {
  std::vector<std::string> others;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (std::find(known.begin(), known.end(), name) == known.end()) others.push_back(name);
  }
  std::sort(others.begin(), others.end());
  return others;
}
