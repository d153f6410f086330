// acip2rtf: converts ACIP files into documents, one or many at a time.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "api/Signals.h"
#include "cli/Console.h"
#include "cli/Options.h"
#include "cli/Run.h"

int main(int argc, char** argv) {
  const Options options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  switch (options.action) {
    case Options::Action::kHelp:
      std::fputs(UsageText().c_str(), stdout);
      return 0;
    case Options::Action::kVersion:
      std::printf("acip2rtf %s\n", ACIP_VERSION);
      return 0;
    case Options::Action::kUsageError:
      std::fprintf(stderr, "acip2rtf: %s\nTry 'acip2rtf --help' for more information.\n",
                   options.error.c_str());
      return 2;
    case Options::Action::kConvert:
      break;
  }

  const bool terminal = ::isatty(STDERR_FILENO) == 1;
  // Plain status lines are many; buffer them. Every other line shares the
  // buffer, so the order of lines is kept.
  static char errBuffer[1 << 16];
  if (!terminal) std::setvbuf(stderr, errBuffer, _IOFBF, sizeof errBuffer);

  // An interrupted run leaves no temporary output behind. A closed pipe on
  // standard output ends the run as it ends other tools: quietly, by the signal.
  RemoveTemporariesOnSignals({SIGINT, SIGTERM, SIGHUP, SIGPIPE});
  Console console(stderr, terminal);
  return RunConversions(options, console);
}
