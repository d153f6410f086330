// acip-convert: the desktop program that converts ACIP files to LTibetan RTF
// or Unicode Tibetan.
#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "api/Converter.h"
#include "app/CommandLine.h"
#include "app/DesktopFolder.h"
#include "app/Program.h"
#include "app/QtDialogs.h"

namespace {

// The one converter; its tables and state live as long as the program.
Converter converter;

// What a command line that asks only for text needs: no display.
std::optional<int> AnswerWithoutWindow(const CommandLine& line) {
  switch (line.action) {
    case CommandLine::Action::kHelp:
      std::fputs(HelpText().c_str(), stdout);
      return 0;
    case CommandLine::Action::kVersion:
      std::fputs(VersionText().c_str(), stdout);
      return 0;
    case CommandLine::Action::kUsageError:
      std::fprintf(stderr, "acip-convert: %s\nTry 'acip-convert --help' for more information.\n",
                   line.error.c_str());
      return 2;
    case CommandLine::Action::kRun:
      break;
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char* argv[]) {
  // --help and --version answer before Qt looks for a display.
  if (auto status = AnswerWithoutWindow(ParseCommandLine({argv + 1, argv + argc}))) {
    if (*status != 2) return *status;
  }
  QApplication application(argc, argv);
  // Qt has taken its own options (-platform and the like) out by now.
  std::vector<std::string> args;
  for (const QString& arg : QApplication::arguments().mid(1)) args.push_back(arg.toStdString());
  const CommandLine line = ParseCommandLine(args);
  if (auto status = AnswerWithoutWindow(line)) return *status;

  QtDialogs dialogs;
  std::optional<DesktopStart> desktop;
  if (line.desktop) {
    desktop = DesktopStart{DesktopFolder(),
                           ShippedExamples(QApplication::applicationDirPath().toStdString())};
  }
  return RunProgram(converter, dialogs, desktop, line.input);
}
