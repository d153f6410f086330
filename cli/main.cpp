// acip2rtf: converts ACIP files into documents, one or many at a time.
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "api/Signals.h"
#include "cli/Console.h"
#include "cli/Options.h"
#include "cli/Run.h"

namespace {

// Blocks of this size and more are mapped from the system one by one and
// unmapped when freed; free memory past this much is handed back.
constexpr int kMostMappedBlock = 64 << 20;
constexpr int kMostFreeKept = 256 << 20;

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // The buffers of one file (or one part of a file) are those of the next:
  // freed, they stay with the process, not faulted in again for each.
  mallopt(M_MMAP_THRESHOLD, kMostMappedBlock);
  mallopt(M_TRIM_THRESHOLD, kMostFreeKept);
#endif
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
  // Run bare where there is no lama.acp, the program is being tried out: it
  // says how it is used, not that a file never named cannot be opened.
  if (options.inputDefaulted && ::access(options.inputs[0].c_str(), F_OK) != 0) {
    std::fprintf(stderr,
                 "Usage: acip2rtf [OPTION]... [FILE]...\n"
                 "acip2rtf: no FILE given, and no %s here to convert\n"
                 "Try 'acip2rtf --help' for more information.\n",
                 options.inputs[0].c_str());
    return 2;
  }

  const bool terminal = ::isatty(STDERR_FILENO) == 1;
  // The console holds lines and writes them whole, each batch in one write
  // of the system: a buffer of the stream's own would cut them anywhere.
  std::setvbuf(stderr, nullptr, _IONBF, 0);

  // An interrupted run leaves no temporary output behind. A closed pipe on
  // standard output ends the run as it ends other tools: quietly, by the signal.
  RemoveTemporariesOnSignals({SIGINT, SIGTERM, SIGHUP, SIGPIPE});
  Console console(stderr, terminal);
  return RunConversions(options, console);
}
