// Start-up of the desktop program.
#include "app/Program.h"

#include <QApplication>
#include <exception>
#include <memory>

#include "app/TForm1.h"

int RunProgram(CConvertACIP& converter, Dialogs& dialogs,
               const std::optional<DesktopStart>& desktop) {
  QApplication::setApplicationName(kApplicationTitle);
  try {
    if (desktop) EnterDesktopFolder(*desktop);
    TForm1 form(converter, dialogs);
    form.show();
    return QApplication::exec();
  } catch (const std::exception& e) {
    dialogs.ShowError(nullptr, QString::fromLocal8Bit(e.what()));
  } catch (...) {
    dialogs.ShowError(nullptr, "Unknown error");
  }
  return 1;
}
