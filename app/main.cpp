// acip-convert: the desktop program that converts ACIP files to LTibetan RTF
// or Unicode Tibetan.
#include <QApplication>
#include <QStringList>
#include <optional>

#include "app/DesktopFolder.h"
#include "app/Program.h"
#include "app/QtDialogs.h"
#include "convert/CConvertACIP.h"

namespace {

// The one converter; its tables and state live as long as the program.
CConvertACIP converter;

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QtDialogs dialogs;
  std::optional<DesktopStart> desktop;
  if (QApplication::arguments().contains(kDesktopOption)) {
    desktop = DesktopStart{DesktopFolder(),
                           ShippedExamples(QApplication::applicationDirPath().toStdString())};
  }
  return RunProgram(converter, dialogs, desktop);
}
