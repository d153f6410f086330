// Outputs that cannot be written: a full device, a missing folder, and the
// input file itself under every spelling. The input must survive each.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "convert/CConvertACIP.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/TempDir.h"
#include "tests/support/WorkingDirectory.h"
#include "toolkit/FileErrors.h"

namespace {

const std::string kInput = "BSGRUBS PA'I CHOS LA MCHOD DO, ,\r\n";
const std::string kPrefix = "B b\nS s\nP p\nCH c\nL l\nM m\nD d\n";

// More than one write block of output, so that a write fails before the end.
std::string LongInput() {
  std::string s;
  while (s.size() < 300 * 1024) s += kInput;
  return s;
}

class OutputFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("in.acp", kInput);
    dir.Write("Prefix.txt", kPrefix);
  }

  // Converts with the engine; returns the error, or "" when none was thrown.
  std::string EngineError(const std::string& input, const std::string& output, RecordingHost* host,
                          bool namesOutput = true) {
    CConvertACIP converter;
    converter.SetTableFolder(dir.Path());
    try {
      converter.Convert(input, output, *host);
    } catch (const EFileStreamError& e) {
      if (namesOutput) {
        EXPECT_EQ(output, e.FileName());
      }
      return e.what();
    }
    return "";
  }

  void ExpectInputsUnchanged(const std::string& input = kInput) {
    EXPECT_TRUE(Unchanged(dir.Path("in.acp"), input));
    EXPECT_TRUE(Unchanged(dir.Path("Prefix.txt"), kPrefix));
  }

  TempDir dir;
};

bool ShowedEndOfInput(const RecordingHost& host) {
  for (const auto& s : host.statuses) {
    if (s.rfind("Converted input file: ", 0) == 0) return true;
  }
  return false;
}

TEST_F(OutputFaults, FullDeviceFailsAtTheLastFlushAndMidRun) {
  const std::string message = WriteErrorMessage("/dev/full", "No space left on device");
  for (const std::string& input : {kInput, LongInput()}) {
    SCOPED_TRACE(input.size());
    dir.Write("in.acp", input);
    EXPECT_TRUE(
        FailedWith(RunAcip2rtf(dir.Path(), {"-T", ".", "-o", "/dev/full", "in.acp"}), message));
    RecordingHost host("", "");
    EXPECT_EQ(message, EngineError(dir.Path("in.acp"), "/dev/full", &host));
    ExpectInputsUnchanged(input);
  }
}

TEST_F(OutputFaults, UncreatableOutputsCreateNothing) {
  std::filesystem::create_directory(dir.Path("texts"));
  static const struct {
    const char* name;
    const char* output;
    const char* reason;
  } kCases[] = {
      {"missing folder", "no/such/out.rtf", "No such file or directory"},
      {"a directory", "texts", "Is a directory"},
      {"a file as folder", "in.acp/out.rtf", "Not a directory"},
      {"empty name", "", "No such file or directory"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string message = CreateErrorMessage(c.output, c.reason);
    EXPECT_TRUE(
        FailedWith(RunAcip2rtf(dir.Path(), {"-T", ".", "-o", c.output, "in.acp"}), message));

    RecordingHost host("", "");
    std::string error;
    {
      WorkingDirectory cwd(dir.Path());
      error = EngineError("in.acp", c.output, &host);
    }
    EXPECT_EQ(message, error);
    EXPECT_FALSE(ShowedEndOfInput(host));

    EXPECT_FALSE(dir.Exists("no"));
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path("texts")));
    ExpectInputsUnchanged();
  }
}

TEST_F(OutputFaults, OutputThatIsTheInputIsRefusedInEverySpelling) {
  ASSERT_EQ(0, ::link(dir.Path("in.acp").c_str(), dir.Path("hard.acp").c_str()));
  ASSERT_EQ(0, ::symlink("in.acp", dir.Path("soft.acp").c_str()));
  ASSERT_EQ(0, ::symlink(dir.Path().c_str(), dir.Path("here").c_str()));
  std::filesystem::create_directory(dir.Path("sub"));
  const std::string folderName = std::filesystem::path(dir.Path()).filename().string();

  static const struct {
    const char* name;
    std::string input;
    std::string output;
  } kCases[] = {
      {"same name", "in.acp", "in.acp"},
      {"dot slash", "in.acp", "./in.acp"},
      {"doubled slash", "in.acp", ".//in.acp"},
      {"through a subfolder", "in.acp", "sub/../in.acp"},
      {"through the parent", "in.acp", "../" + folderName + "/in.acp"},
      {"absolute", "in.acp", dir.Path("in.acp")},
      {"hard link", "in.acp", "hard.acp"},
      {"symlink", "in.acp", "soft.acp"},
      {"symlinked folder", "in.acp", "here/in.acp"},
      {"input through a symlink", "soft.acp", "in.acp"},
      {"input through a hard link", "hard.acp", "./in.acp"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string message = CreateErrorMessage(c.output, kSameFileReason);
    EXPECT_TRUE(FailedWith(
        RunAcip2rtf(dir.Path(), {"-T", ".", "-t", "rtf", "-o", c.output, c.input}), message));
    ExpectInputsUnchanged();

    // The engine refuses before the output pane is emptied or anything is read.
    RecordingHost host("", "");
    std::string error;
    {
      WorkingDirectory cwd(dir.Path());
      error = EngineError(c.input, c.output, &host);
    }
    EXPECT_EQ(message, error);
    for (const auto& e : host.events) EXPECT_NE("clear", e);
    EXPECT_FALSE(ShowedEndOfInput(host));
    ExpectInputsUnchanged();
  }
}

TEST_F(OutputFaults, DefaultOutputNameBesideTheInputIsFine) {
  EXPECT_TRUE(Succeeded(RunAcip2rtf(dir.Path(), {"-T", ".", "in.acp"}),
                        static_cast<long long>(kInput.size())));
  EXPECT_TRUE(WholeDocument(dir.Read("in.acp.rtf")));
  ExpectInputsUnchanged();
}

// A run that fails after its output was begun leaves the document of an
// earlier run as it was, and no temporary beside it.
TEST_F(OutputFaults, AFailedRunLeavesAnEarlierOutputAsItWas) {
  const std::string earlier = "{\\rtf1 an earlier document}";
  const std::vector<std::string> files = {"Prefix.txt", "in.acp", "out.rtf"};
  static const struct {
    const char* name;
    std::string input;
    long long fileSizeLimit;
    std::string message;
  } kCases[] = {
      {"the disk fills", "in.acp", 64 * 1024, WriteErrorMessage("out.rtf", "File too large")},
      {"the input cannot be read", "/proc/self/mem", -1,
       ReadErrorMessage("/proc/self/mem", "Input/output error")},
  };
  dir.Write("in.acp", LongInput());
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    dir.Write("out.rtf", earlier);
    EXPECT_TRUE(FailedWith(RunAcip2rtf(dir.Path(), {"-T", ".", "-o", "out.rtf", c.input},
                                       RunSetup{"", c.fileSizeLimit}),
                           c.message));
    EXPECT_TRUE(Unchanged(dir.Path("out.rtf"), earlier));
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
      left.push_back(e.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(files, left);
  }
  // The engine itself, as the window runs it.
  RecordingHost host("", "");
  EXPECT_EQ(ReadErrorMessage("/proc/self/mem", "Input/output error"),
            EngineError("/proc/self/mem", dir.Path("out.rtf"), &host, false));
  EXPECT_TRUE(Unchanged(dir.Path("out.rtf"), earlier));
}

}  // namespace
