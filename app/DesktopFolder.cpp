// The desktop start's folder.
#include "app/DesktopFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "toolkit/FileErrors.h"

namespace fs = std::filesystem;

namespace {

constexpr char kFolderName[] = "acip-convert";

fs::path HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return home;
  const passwd* account = getpwuid(getuid());
  if (account != nullptr && account->pw_dir != nullptr) return account->pw_dir;
  return "/";
}

}  // namespace

fs::path DesktopFolder() {
  // A relative XDG_DATA_HOME is invalid and is to be ignored.
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome != nullptr && dataHome[0] == '/') return fs::path(dataHome) / kFolderName;
  return HomeFolder() / ".local" / "share" / kFolderName;
}

fs::path ShippedExamples(const fs::path& programFolder) {
  fs::path beside = programFolder / ACIP_EXAMPLES_FROM_BINDIR;
  std::error_code ec;
  if (fs::is_directory(beside, ec)) return beside.lexically_normal();
  return ACIP_INSTALLED_EXAMPLES_DIR;
}

void EnterDesktopFolder(const DesktopStart& start) {
  std::error_code ec;
  fs::create_directories(start.folder, ec);
  if (ec) throw EFCreateError(start.folder.string(), ec.message());
  for (const char* name : kShippedFiles) {
    const fs::path from = start.examples / name;
    const fs::path to = start.folder / name;
    if (!fs::is_regular_file(from, ec)) continue;
    // skip_existing: what is there is the user's, edited or not.
    if (!fs::copy_file(from, to, fs::copy_options::skip_existing, ec)) {
      if (ec) throw EFCreateError(to.string(), ec.message());
      continue;
    }
    // Installed files may be read-only; the copies are the user's to edit.
    fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
  }
  fs::current_path(start.folder, ec);
  if (ec) throw EFOpenError(start.folder.string(), ec.message());
}
