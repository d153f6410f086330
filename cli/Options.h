// The command line of acip2rtf.
#ifndef ACIP_CLI_OPTIONS_H_
#define ACIP_CLI_OPTIONS_H_

#include <string>
#include <vector>

struct Options {
  enum class Action { kConvert, kHelp, kVersion, kUsageError };

  Action action = Action::kConvert;
  bool quiet = false;
  std::string tableFolder;  // empty: the current directory
  std::string input = "lama.acp";
  std::string output = "lama.acp.rtf";
  std::string error;  // for kUsageError: what was wrong
};

// Parses the arguments after the program name:
//   [-q] [-t DIR | --tables DIR | --tables=DIR] [INPUT [OUTPUT]]
// OUTPUT defaults to INPUT with ".rtf" appended; "--" ends the options.
Options ParseOptions(const std::vector<std::string>& args);

// The text --help prints.
std::string UsageText();

#endif  // ACIP_CLI_OPTIONS_H_
