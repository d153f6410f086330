// The window program's command line: what it is asked to do before any
// window exists.
#ifndef ACIP_APP_COMMANDLINE_H_
#define ACIP_APP_COMMANDLINE_H_

#include <optional>
#include <string>
#include <vector>

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kUsageError };
  Action action = Action::kRun;
  bool desktop = false;              // --desktop: work in the user's own folder
  std::optional<std::string> input;  // the FILE to open instead of "lama.acp"
  std::string error;                 // kUsageError: what is wrong
};

// Reads args (without the program's name). --help (-h) and --version (-V)
// win over everything else, so they answer even beside options this program
// does not know; "--" ends the options. More than one FILE, or an unknown
// option, is a usage error.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The text of --help, ending in a line end.
std::string HelpText();

// The text of --version, ending in a line end.
std::string VersionText();

#endif  // ACIP_APP_COMMANDLINE_H_
