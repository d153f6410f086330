// Start-up of the desktop program.
#include "app/Program.h"

#include <QApplication>
#include <QSettings>
#include <csignal>
#include <exception>
#include <filesystem>
#include <memory>

#include "api/Signals.h"
#include "app/TForm1.h"

int RunProgram(Converter& converter, Dialogs& dialogs, const std::optional<DesktopStart>& desktop,
               const std::optional<std::string>& input) {
  InstallSignalHandlers();
  QApplication::setApplicationName(kApplicationTitle);
  try {
    std::string name = input.value_or(TForm1::kDefaultInput);
    // The desktop folder becomes the working directory; a name given
    // relative to the starting folder must still find its file.
    if (desktop && input) name = std::filesystem::absolute(name).lexically_normal().string();
    if (desktop) EnterDesktopFolder(*desktop);
    // Started with no input where there is no lama.acp, the window opens
    // empty for one to be chosen; a file named must open.
    std::error_code ignored;
    if (!input && !std::filesystem::exists(name, ignored)) name.clear();
    QSettings settings(kSettingsOrganization, kSettingsApplication);
    TForm1 form(converter, dialogs, name);
    form.ChooseFormat(settings.value(kFormatSetting).toString().toStdString());
    bool read = false;
    const int threads = settings.value(kThreadsSetting).toInt(&read);
    if (read) form.SetThreads(threads);
    if (desktop) form.SetSampleFolder(QString::fromStdString(desktop->folder.string()));
    form.show();
    const int status = QApplication::exec();
    settings.setValue(kFormatSetting, QString::fromStdString(form.FormatName()));
    // One a core is not kept: it follows the computer the window runs on.
    if (form.Threads() == TForm1::DefaultThreads()) {
      settings.remove(kThreadsSetting);
    } else {
      settings.setValue(kThreadsSetting, form.Threads());
    }
    return status;
  } catch (const std::exception& e) {
    dialogs.ShowError(nullptr, QString::fromLocal8Bit(e.what()));
  } catch (...) {
    dialogs.ShowError(nullptr, "Unknown error");
  }
  return 1;
}

void InstallSignalHandlers() {
  // The temporary of an unfinished output goes (a logout's SIGHUP or SIGTERM).
  RemoveTemporariesOnSignals({SIGTERM, SIGHUP, SIGINT});
}
