// Parsing of acip2rtf's arguments.
#include "cli/Options.h"

namespace {

Options UsageError(std::string message) {
  Options o;
  o.action = Options::Action::kUsageError;
  o.error = std::move(message);
  return o;
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
  Options o;
  std::vector<std::string> names;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (optionsEnded || a.size() < 2 || a[0] != '-') {
      names.push_back(a);
    } else if (a == "--") {
      optionsEnded = true;
    } else if (a == "-h" || a == "--help") {
      o.action = Options::Action::kHelp;
      return o;
    } else if (a == "-V" || a == "--version") {
      o.action = Options::Action::kVersion;
      return o;
    } else if (a == "-q" || a == "--quiet") {
      o.quiet = true;
    } else if (a == "-t" || a == "--tables") {
      if (i + 1 == args.size()) return UsageError("option '" + a + "' needs a folder");
      o.tableFolder = args[++i];
    } else if (a.rfind("--tables=", 0) == 0) {
      o.tableFolder = a.substr(9);
    } else if (a.rfind("-t", 0) == 0) {
      o.tableFolder = a.substr(2);
    } else {
      return UsageError("unknown option '" + a + "'");
    }
  }
  if (names.size() > 2) return UsageError("too many file names");
  if (!names.empty()) o.input = names[0];
  o.output = names.size() == 2 ? names[1] : o.input + ".rtf";
  return o;
}

std::string UsageText() {
  return "Usage: acip2rtf [OPTION]... [INPUT [OUTPUT]]\n"
         "Convert the ACIP text INPUT (default lama.acp) into the RTF document OUTPUT\n"
         "(default INPUT.rtf), set in the LTibetan fonts.\n"
         "\n"
         "The table files Prefix.txt, Sanskrit.txt, Xtras.txt and Suffix.txt are read\n"
         "from the current directory; a missing one is skipped.\n"
         "\n"
         "  -t, --tables DIR  read the table files from DIR\n"
         "  -q, --quiet       print errors only\n"
         "  -h, --help        show this help and exit\n"
         "  -V, --version     show the version and exit\n"
         "\n"
         "Status texts go to standard error, one line each (one line rewritten in\n"
         "place on a terminal). Exit status: 0 on success, 1 when a file cannot be\n"
         "opened, created or written, 2 on a usage error.\n";
}
