// A signal that ends acip2rtf as it starts writing its output leaves no part
// of it behind: a terminating signal, and one that cannot be caught.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ProgramRun.h"
#include "tests/support/SignalRun.h"
#include "tests/support/TempDir.h"

namespace {

// Each run may miss the moment by a little; many runs meet it.
constexpr int kRuns = 10;

TEST(SignalsTest, ASignalAsTheOutputIsMadeLeavesNoPartOfIt) {
  TempDir dir;
  std::string lama;
  for (int i = 0; lama.size() < (4 << 20); ++i) {
    lama += "KA KHA GA " + std::to_string(i % 997) + " BKRA SHIS ";
    if (i % 8 == 0) lama += "\n";
  }
  dir.Write("lama.acp", lama);
  dir.Write("Prefix.txt", "K k\nKH K\nG g\n");
  const std::vector<std::string> inputs = {"lama.acp", "Prefix.txt"};
  ASSERT_EQ(0, RunAcip2rtf(dir.Path(), {"-q", "lama.acp"}).status);
  const std::string whole = dir.Read("lama.acp.rtf");
  std::filesystem::remove(dir.Path("lama.acp.rtf"));
  for (const int sig : {SIGTERM, SIGKILL}) {
    for (int run = 0; run < kRuns; ++run) {
      SCOPED_TRACE(std::string(strsignal(sig)) + ", run " + std::to_string(run));
      const SignalRunResult r = KillWhenWriting(
          [] { ::execl(ACIP2RTF_PATH, "acip2rtf", "-q", "lama.acp", static_cast<char*>(nullptr)); },
          dir.Path(), inputs, sig);
      EXPECT_TRUE(r.caught) << "never seen writing";
      EXPECT_TRUE(WIFSIGNALED(r.status) && WTERMSIG(r.status) == sig) << r.status;
      // Nothing, or the whole document when the signal came after it was done.
      const std::vector<std::string> left = OtherFiles(dir.Path(), inputs);
      if (!left.empty()) {
        EXPECT_EQ(std::vector<std::string>{"lama.acp.rtf"}, left);
        EXPECT_TRUE(dir.Read("lama.acp.rtf") == whole) << "a part of the document";
        for (const std::string& name : left) std::filesystem::remove(dir.Path(name));
      }
    }
  }
}

}  // namespace
