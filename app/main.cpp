// acip-convert: the desktop program that converts ACIP files to LTibetan RTF.
#include <QApplication>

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
  return RunProgram(converter, dialogs);
}
