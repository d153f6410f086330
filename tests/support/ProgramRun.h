// Running acip2rtf as a user would, and the checks of what a run left.
#ifndef ACIP_TESTS_SUPPORT_PROGRAMRUN_H_
#define ACIP_TESTS_SUPPORT_PROGRAMRUN_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct ProgramResult {
  int status = -1;  // the exit code; -1 when the program did not exit normally
  int signal = 0;   // the signal that ended it, if one did
  std::string out;
  std::string err;
};

// What the child gets besides its arguments.
struct RunSetup {
  std::string input = "";        // its standard input ("": /dev/null)
  long long fileSizeLimit = -1;  // bytes any file it writes may reach; -1: no limit
  bool terminal = false;         // stderr a terminal (bytes passed as written), not a file
  std::vector<std::string> environment = {};  // "NAME=VALUE" set for it, "NAME" unset
  // Standard output into a pipe whose reader closes it after so many bytes;
  // -1: into a file (ProgramResult::out).
  long long closeOutputAfter = -1;
};

// Runs program with args in folder cwd; stdout and stderr go to files, so
// stderr is not a terminal and every status text is a line of its own
// (unless setup.terminal).
// Past setup.fileSizeLimit, writes fail with "File too large".
ProgramResult RunProgram(const std::string& program, const std::string& cwd,
                         const std::vector<std::string>& args, const RunSetup& setup = {});

// RunProgram of the acip2rtf built beside the tests, on a machine with the
// LTibetan fonts unless setup.environment says $ACIP_LTIBETAN_FONTS.
ProgramResult RunAcip2rtf(const std::string& cwd, const std::vector<std::string>& args,
                          const RunSetup& setup = {});

// What a terminal shows after text was written to it: its lines, the last
// one unfinished ("" after a final line end). Carriage return, erase to the
// end of the line (ESC [ K) and line feed are obeyed.
std::vector<std::string> ScreenOf(const std::string& text);

// Passes when the run failed as a file error must: exit code 1, the last
// stderr line exactly "acip2rtf: <message>", no other error line (warnings
// and the summary of clusters in no table are none).
::testing::AssertionResult FailedWith(const ProgramResult& r, const std::string& message);

// Passes when the run succeeded: exit code 0, no error line, and the
// first end-of-input text the one for an input of inputSize bytes.
::testing::AssertionResult Succeeded(const ProgramResult& r, long long inputSize);

// Passes when the file at path holds exactly bytes (an input left alone).
::testing::AssertionResult Unchanged(const std::string& path, const std::string& bytes);

// Passes when doc is a whole document: the header first, the trailer last,
// and, as long as the tables hold no RTF specials, groups that close only at
// the trailer.
::testing::AssertionResult WholeDocument(const std::string& doc);

#endif  // ACIP_TESTS_SUPPORT_PROGRAMRUN_H_
