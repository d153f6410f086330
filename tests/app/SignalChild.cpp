// A signal that ends the window during a conversion (a logout sends SIGHUP,
// then SIGTERM) leaves no temporary output behind.
#include "tests/app/SignalChild.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/Program.h"
#include "app/TForm1.h"
#include "tests/app/FakeDialogs.h"
#include "tests/support/SignalRun.h"
#include "tests/support/TempDir.h"

int ConvertUntilASignal() {
  Converter converter;
  FakeDialogs dialogs;
  std::function<void()> convert = [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* form = qobject_cast<TForm1*>(w); form != nullptr && form->isVisible()) {
        form->findChild<QPushButton*>("Button3")->click();
      }
    }
    QTimer::singleShot(0, convert);
  };
  QTimer::singleShot(0, convert);
  return RunProgram(converter, dialogs);
}

namespace {

namespace fs = std::filesystem;

// Each run may miss the moment by a little; many runs meet it.
constexpr int kRuns = 10;

TEST(SignalTest, ASignalDuringAConversionRemovesItsTemporaryOutput) {
  std::string lama;
  for (int i = 0; lama.size() < (4 << 20); ++i) {
    lama += "KA KHA GA " + std::to_string(i % 997) + " [note] BKRA SHIS ";
    if (i % 8 == 0) lama += "\r\n";
  }
  const std::vector<std::string> inputs = {"lama.acp", "Prefix.txt"};
  for (int sig : {SIGTERM, SIGHUP, SIGKILL}) {
    for (int run = 0; run < kRuns; ++run) {
      SCOPED_TRACE(std::string(strsignal(sig)) + ", run " + std::to_string(run));
      TempDir dir;
      dir.Write("lama.acp", lama);
      dir.Write("Prefix.txt", "K k\nKH K\nG g\n");
      // Killed as soon as it writes an output: after the first, when it
      // replaces the last.
      const SignalRunResult r = KillWhenWriting(
          [] {
            ::setenv(kSignalChildVariable, "1", 1);
            ::execl("/proc/self/exe", "app_tests", static_cast<char*>(nullptr));
          },
          dir.Path(), inputs, sig);
      ASSERT_TRUE(r.caught) << "no conversion seen in progress";
      EXPECT_TRUE(WIFSIGNALED(r.status) && WTERMSIG(r.status) == sig) << r.status;
      for (const std::string& name : OtherFiles(dir.Path(), inputs)) {
        EXPECT_NE('.', name[0]) << "a temporary left behind: " << name;
      }
      EXPECT_EQ(lama, dir.Read("lama.acp"));
    }
  }
}

}  // namespace
