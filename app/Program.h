// Start-up of the desktop program: the application's title, the main window
// and the event loop.
#ifndef ACIP_APP_PROGRAM_H_
#define ACIP_APP_PROGRAM_H_

#include <optional>
#include <string>

#include "api/Converter.h"
#include "app/DesktopFolder.h"
#include "app/Dialogs.h"

inline constexpr char kApplicationTitle[] = "ACIP to Mervallon Conversion Program";

// Where the window keeps what it remembers (QSettings: on Linux
// $XDG_CONFIG_HOME/acip-convert/acip-convert.conf), the key of the last
// output format chosen, and that of the threads chosen when they are not
// the default (one a core).
inline constexpr char kSettingsOrganization[] = "acip-convert";
inline constexpr char kSettingsApplication[] = "acip-convert";
inline constexpr char kFormatSetting[] = "format";
inline constexpr char kThreadsSetting[] = "threads";

// REQUIRES: a QApplication exists. Installs the signal handlers below,
// titles the application, builds the main
// window on input (default: "lama.acp" in the working directory, and when
// there is none, an empty window) with the output format and threads last
// chosen, and runs the event loop until the window is closed, keeping the
// format and threads chosen then; returns the loop's exit code.
// With desktop, first enters (and on the first start fills) the desktop
// folder, so the window opens on its "lama.acp"; a relative input is taken
// from the folder the program started in. When that fails or the window
// cannot be built (the input cannot be read), shows the error through
// *dialogs and returns 1 without showing the window.
int RunProgram(Converter& converter, Dialogs& dialogs,
               const std::optional<DesktopStart>& desktop = std::nullopt,
               const std::optional<std::string>& input = std::nullopt);

// Makes SIGTERM, SIGHUP and SIGINT (a logout, a kill, Ctrl+C in the
// terminal it started from) remove the temporary output of a conversion in
// progress before the signal ends the program.
void InstallSignalHandlers();

#endif  // ACIP_APP_PROGRAM_H_
