// acip2rtf: converts one ACIP file into an RTF document.
#include <unistd.h>

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "cli/ConsoleHost.h"
#include "cli/Options.h"
#include "convert/CConvertACIP.h"
#include "toolkit/FileErrors.h"

namespace {

int Fail(ConsoleHost& host, const char* what) {
  host.Finish();
  std::fprintf(stderr, "acip2rtf: %s\n", what);
  return 1;
}

}  // namespace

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
  // Plain status lines are many; buffer them. The error line shares the buffer,
  // so the order of lines is kept.
  static char errBuffer[1 << 16];
  if (!terminal) std::setvbuf(stderr, errBuffer, _IOFBF, sizeof errBuffer);

  ConsoleHost host(options.input, options.output, options.quiet, terminal, stderr);
  CConvertACIP converter;
  converter.SetTableFolder(options.tableFolder);
  try {
    converter.Convert(host);
  } catch (const EFileStreamError& e) {
    return Fail(host, e.what());
  } catch (const std::bad_alloc&) {
    return Fail(host, "out of memory");
  }
  host.Finish();
  return 0;
}
