// The window program's command line.
#include "app/CommandLine.h"

#include <algorithm>

#include "app/DesktopFolder.h"

namespace {

bool IsOption(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

CommandLine Answer(CommandLine::Action action) {
  CommandLine line;
  line.action = action;
  return line;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  const auto end = std::find(args.begin(), args.end(), std::string("--"));
  for (auto it = args.begin(); it != end; ++it) {
    if (*it == "--help" || *it == "-h") return Answer(CommandLine::Action::kHelp);
    if (*it == "--version" || *it == "-V") return Answer(CommandLine::Action::kVersion);
  }
  auto fail = [](std::string error) {
    CommandLine failed = Answer(CommandLine::Action::kUsageError);
    failed.error = std::move(error);
    return failed;
  };
  bool optionsEnded = false;
  for (const std::string& arg : args) {
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && arg == kDesktopOption) {
      line.desktop = true;
    } else if (!optionsEnded && IsOption(arg)) {
      return fail("unknown option '" + arg + "'");
    } else if (line.input) {
      return fail("one FILE at most, not '" + *line.input + "' and '" + arg + "'");
    } else if (arg.empty()) {
      return fail("an empty FILE name");
    } else {
      line.input = arg;
    }
  }
  return line;
}

std::string HelpText() {
  return "Usage: acip-convert [OPTION]... [FILE]\n"
         "Open the window that converts the ACIP text FILE (default: lama.acp in the\n"
         "current folder) into a document beside it, in the format chosen in the\n"
         "window (by default RTF in the LTibetan fonts, FILE.rtf).\n"
         "\n"
         "      --desktop   work in the user's own folder ($XDG_DATA_HOME/acip-convert),\n"
         "                  filled with the example and its tables on the first start;\n"
         "                  the desktop entry starts the program so\n"
         "  -h, --help      show this help and exit\n"
         "  -V, --version   show the version and exit\n"
         "\n"
         "The command-line converter is acip2rtf; see acip-convert(1) and acip2rtf(1).\n";
}

std::string VersionText() { return "acip-convert " ACIP_VERSION "\n"; }
