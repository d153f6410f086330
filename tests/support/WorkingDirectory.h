// Makes a folder the working directory for a scope: the window and acip2rtf
// look their default files up there.
#ifndef ACIP_TESTS_SUPPORT_WORKINGDIRECTORY_H_
#define ACIP_TESTS_SUPPORT_WORKINGDIRECTORY_H_

#include <filesystem>

class WorkingDirectory {
 public:
  // Throws std::filesystem::filesystem_error when folder cannot be entered.
  explicit WorkingDirectory(const std::filesystem::path& folder)
      : previous(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~WorkingDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(previous, ignored);
  }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

 private:
  std::filesystem::path previous;
};

#endif  // ACIP_TESTS_SUPPORT_WORKINGDIRECTORY_H_
