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
#include "tests/support/TempDir.h"

int ConvertUntilASignal() {
  CConvertACIP converter;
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

// The names in folder that start with a dot: temporaries of outputs.
std::vector<std::string> Temporaries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name[0] == '.') names.push_back(name);
  }
  return names;
}

TEST(SignalTest, ASignalDuringAConversionRemovesItsTemporaryOutput) {
  std::string lama;
  for (int i = 0; lama.size() < (4 << 20); ++i) {
    lama += "KA KHA GA " + std::to_string(i % 997) + " [note] BKRA SHIS ";
    if (i % 8 == 0) lama += "\r\n";
  }
  for (int sig : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    TempDir dir;
    dir.Write("lama.acp", lama);
    dir.Write("Prefix.txt", "K k\nKH K\nG g\n");
    const pid_t child = ::fork();
    if (child == 0) {
      ::setenv(kSignalChildVariable, "1", 1);
      if (::chdir(dir.Path().c_str()) != 0) ::_exit(120);
      ::execl("/proc/self/exe", "app_tests", static_cast<char*>(nullptr));
      ::_exit(121);
    }
    ASSERT_GT(child, 0);
    // Caught with its temporary in place: stopped, then signalled.
    bool caught = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!caught && std::chrono::steady_clock::now() < deadline) {
      if (Temporaries(dir.Path()).empty()) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        continue;
      }
      int status = 0;
      ::kill(child, SIGSTOP);
      ::waitpid(child, &status, WUNTRACED);
      caught = !Temporaries(dir.Path()).empty();
      if (!caught) ::kill(child, SIGCONT);
    }
    ASSERT_TRUE(caught) << "no conversion seen in progress";
    ::kill(child, sig);
    ::kill(child, SIGCONT);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
    EXPECT_EQ(Temporaries(dir.Path()), std::vector<std::string>{});
    EXPECT_TRUE(fs::exists(dir.Path("lama.acp")));
  }
}

}  // namespace
