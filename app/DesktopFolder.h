// A start from the desktop: the user's own folder the window works in, filled
// on the first start with a copy of the shipped example and tables.
#ifndef ACIP_APP_DESKTOPFOLDER_H_
#define ACIP_APP_DESKTOPFOLDER_H_

#include <algorithm>
#include <array>
#include <filesystem>

#include "api/TableFolder.h"

// The option the desktop entry starts the program with. Without it the
// program works in the folder it is started in.
inline constexpr char kDesktopOption[] = "--desktop";

// The files a desktop start copies into its folder: the example and the tables.
inline constexpr auto kShippedFiles = [] {
  std::array<const char*, 1 + kTableFileNames.size()> files = {"lama.acp"};
  std::copy(kTableFileNames.begin(), kTableFileNames.end(), files.begin() + 1);
  return files;
}();

struct DesktopStart {
  std::filesystem::path folder;    // becomes the working directory
  std::filesystem::path examples;  // holds the shipped files
};

// $XDG_DATA_HOME/acip-convert when XDG_DATA_HOME is an absolute path, else
// $HOME/.local/share/acip-convert (the home folder of the user's account
// when HOME is unset or empty).
std::filesystem::path DesktopFolder();

// The folder of the shipped files for the program in programFolder: the
// installed tree's share/doc/acip-convert/examples found from programFolder
// (so an install under any prefix finds its own), else the folder of the
// configured install.
std::filesystem::path ShippedExamples(const std::filesystem::path& programFolder);

// Creates start.folder when missing, copies into it each shipped file of
// start.examples that it does not hold yet (a file already there, edited or
// not, is kept), and makes it the working directory. A shipped file missing
// from start.examples is skipped. Throws EFCreateError naming the folder or
// file that cannot be made, or EFOpenError when the folder cannot be entered.
void EnterDesktopFolder(const DesktopStart& start);

#endif  // ACIP_APP_DESKTOPFOLDER_H_
