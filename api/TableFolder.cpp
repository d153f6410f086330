// Choosing the table folder: option, environment, current directory,
// installed examples.
#include "api/TableFolder.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

namespace {

bool HoldsATable(const std::string& folder) {
  std::error_code ignored;
  for (const char* name : kTableFileNames) {
    if (std::filesystem::is_regular_file(TablePathIn(folder, name), ignored)) return true;
  }
  return false;
}

}  // namespace

std::string FindTableFolder(const std::string* given, const char* environment,
                            const std::string& installedExamples) {
  if (given != nullptr) return *given;
  if (environment != nullptr && *environment != '\0') return environment;
  if (HoldsATable("")) return "";
  if (!installedExamples.empty() && HoldsATable(installedExamples)) return installedExamples;
  return "";
}

std::string DefaultTableFolder() {
  return FindTableFolder(nullptr, std::getenv("ACIP_TABLES"), InstalledExamplesFolder());
}

std::string InstalledExamplesFolder() {
  char exe[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return "";
  const std::filesystem::path bin = std::filesystem::path(std::string(exe, n)).parent_path();
  const std::filesystem::path installBin = ACIP_INSTALL_BINDIR;
  const std::filesystem::path docs = ACIP_INSTALL_DOCDIR;
  const std::filesystem::path fullDocs = ACIP_INSTALL_FULL_DOCDIR;
  if (installBin.is_absolute()) {
    if (bin != installBin.lexically_normal()) return "";
    return (fullDocs / "examples").string();
  }
  // A relative bin folder makes the installation movable: the prefix is
  // wherever the program's bin folder stands.
  std::filesystem::path prefix = bin;
  for (const auto& part : installBin) {
    if (!part.empty()) prefix = prefix.parent_path();
  }
  if ((prefix / installBin).lexically_normal() != bin.lexically_normal()) return "";
  return ((docs.is_absolute() ? docs : prefix / docs) / "examples").string();
}
