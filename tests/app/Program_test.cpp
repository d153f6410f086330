// Start-up: the application's title, the window shown and the event loop, or
// the error shown and a failing exit without a window.
#include "app/Program.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cerrno>
#include <cstring>

#include "app/TForm1.h"
#include "tests/app/FakeDialogs.h"
#include "tests/support/TempDir.h"
#include "tests/support/WorkingDirectory.h"
#include "toolkit/FileErrors.h"

namespace {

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

}  // namespace
