// Start-up: the application's title, the window shown and the event loop, or
// the error shown and a failing exit without a window; the desktop start in
// the user's own folder.
#include "app/Program.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/DesktopFolder.h"
#include "app/TForm1.h"
#include "tests/app/FakeDialogs.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/WorkingDirectory.h"
#include "toolkit/FileErrors.h"

namespace {

// Sets an environment variable for a scope; nullptr unsets it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name(name) {
    if (const char* old = std::getenv(name)) previous = old;
    Set(value);
  }
  ~ScopedEnv() { Set(previous ? previous->c_str() : nullptr); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void Set(const char* value) {
    if (value == nullptr) {
      unsetenv(name);
    } else {
      setenv(name, value, 1);
    }
  }
  const char* name;
  std::optional<std::string> previous;
};

int VisibleWindows() {
  int visible = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) visible += w->isVisible() ? 1 : 0;
  return visible;
}

TEST(ProgramTest, WithoutLamaAcpTheErrorIsShownAndNoWindowAppears) {
  TempDir dir;
  WorkingDirectory cwd(dir.Path());
  CConvertACIP converter;
  FakeDialogs dialogs;
  bool windowSeen = false;
  // Should the loop run after all, this ends it and records the window.
  QTimer::singleShot(0, [&] {
    windowSeen = VisibleWindows() > 0;
    QApplication::quit();
  });

  EXPECT_EQ(RunProgram(converter, dialogs), 1);
  EXPECT_EQ(dialogs.errors, std::vector<QString>{QString::fromStdString(
                                OpenErrorMessage("lama.acp", std::strerror(ENOENT)))});
  EXPECT_EQ(QApplication::applicationName(), "ACIP to Mervallon Conversion Program");
  EXPECT_EQ(VisibleWindows(), 0);
  QApplication::processEvents();
  EXPECT_FALSE(windowSeen);
}

TEST(ProgramTest, WithLamaAcpTheWindowRunsUntilItIsClosed) {
  TempDir dir;
  dir.Write("lama.acp", "KA");
  WorkingDirectory cwd(dir.Path());
  CConvertACIP converter;
  FakeDialogs dialogs;
  QString title;
  QString input;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* form = qobject_cast<TForm1*>(w);
      if (form == nullptr || !form->isVisible()) continue;
      title = form->windowTitle();
      input = form->findChild<QWidget*>("RichEdit1")->property("plainText").toString();
      form->close();
    }
  });

  EXPECT_EQ(RunProgram(converter, dialogs), 0);
  EXPECT_EQ(title, "ACIP Conversion into Mervallon Tibetan Font");
  EXPECT_EQ(input, "KA");
  EXPECT_TRUE(dialogs.errors.empty());
  EXPECT_EQ(VisibleWindows(), 0);
}

TEST(DesktopStartTest, TheFolderIsUnderXdgDataHomeOrTheHomeFolder) {
  const struct {
    const char* name;
    const char* dataHome;
    std::string expected;
  } cases[] = {
      {"absolute XDG_DATA_HOME", "/data/home", "/data/home/acip-convert"},
      {"unset", nullptr, "/home/user/.local/share/acip-convert"},
      {"empty", "", "/home/user/.local/share/acip-convert"},
      {"relative, so ignored", "data", "/home/user/.local/share/acip-convert"},
  };
  ScopedEnv home("HOME", "/home/user");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
    EXPECT_EQ(DesktopFolder(), c.expected);
  }
}

// The first desktop start fills a fresh folder from the shipped files and
// opens the window on them, ready to convert; a later start keeps what the
// user changed there.
TEST(DesktopStartTest, FirstStartCopiesTheExampleAndLaterStartsKeepTheUsersFiles) {
  TempDir dir;
  WorkingDirectory cwd(dir.Path());
  ScopedEnv dataHome("XDG_DATA_HOME", dir.Path("data").c_str());
  const DesktopStart start{DesktopFolder(), EXAMPLES_DIR};
  const std::string folder = dir.Path("data/acip-convert");
  ASSERT_EQ(start.folder, folder);
  CConvertACIP converter;
  FakeDialogs dialogs;

  QString input;
  bool warned = true;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* form = qobject_cast<TForm1*>(w);
      if (form == nullptr || !form->isVisible()) continue;
      input = form->findChild<QWidget*>("RichEdit1")->property("plainText").toString();
      form->findChild<QPushButton*>("Button3")->click();
      warned = form->findChild<QPushButton*>("WarningsButton")->isEnabled();
      form->close();
    }
  });
  EXPECT_EQ(RunProgram(converter, dialogs, start), 0);
  EXPECT_TRUE(dialogs.errors.empty()) << dialogs.errors.at(0).toStdString();
  EXPECT_EQ(std::filesystem::current_path(), folder);
  for (const char* name : kShippedFiles) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ReadFileBytes(folder + "/" + name),
              ReadFileBytes(std::string(EXAMPLES_DIR) + "/" + name));
  }
  EXPECT_FALSE(input.isEmpty());
  EXPECT_EQ(input, QString::fromStdString(ReadFileBytes(std::string(EXAMPLES_DIR) + "/lama.acp"))
                       .replace("\r\n", "\n"));
  // The document is whole, and every cluster of the example is in its tables.
  const std::string rtf = ReadFileBytes(folder + "/lama.acp.rtf");
  EXPECT_TRUE(WholeDocument(rtf));
  EXPECT_FALSE(warned);

  const std::string mine = "KA KHA ";
  ASSERT_TRUE(std::filesystem::remove(folder + "/Xtras.txt"));
  std::ofstream(folder + "/lama.acp", std::ios::binary | std::ios::trunc) << mine;
  std::ofstream(folder + "/Prefix.txt", std::ios::binary | std::ios::trunc) << "K k\n";
  std::filesystem::current_path(dir.Path());

  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (qobject_cast<TForm1*>(w) != nullptr && w->isVisible()) w->close();
    }
  });
  EXPECT_EQ(RunProgram(converter, dialogs, start), 0);
  EXPECT_EQ(ReadFileBytes(folder + "/lama.acp"), mine);
  EXPECT_EQ(ReadFileBytes(folder + "/Prefix.txt"), "K k\n");
  EXPECT_EQ(ReadFileBytes(folder + "/lama.acp.rtf"), rtf);
  // A shipped file the folder lacks is put back.
  EXPECT_EQ(ReadFileBytes(folder + "/Xtras.txt"),
            ReadFileBytes(std::string(EXAMPLES_DIR) + "/Xtras.txt"));
}

TEST(DesktopStartTest, AFolderThatCannotBeMadeIsShownAndNoWindowAppears) {
  TempDir dir;
  WorkingDirectory cwd(dir.Path());
  const std::string blocker = dir.Write("data", "a file, not a folder");
  CConvertACIP converter;
  FakeDialogs dialogs;
  EXPECT_EQ(RunProgram(converter, dialogs, DesktopStart{blocker + "/acip-convert", EXAMPLES_DIR}),
            1);
  EXPECT_EQ(dialogs.errors,
            std::vector<QString>{QString::fromStdString(CreateErrorMessage(
                blocker + "/acip-convert", std::generic_category().message(ENOTDIR)))});
  EXPECT_EQ(VisibleWindows(), 0);
}

}  // namespace
