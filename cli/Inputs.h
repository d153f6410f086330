// The files a run converts: the inputs named on the command line, the texts
// of the folders among them, and each one's output.
#ifndef ACIP_CLI_INPUTS_H_
#define ACIP_CLI_INPUTS_H_

#include <string>
#include <vector>

#include "cli/Options.h"

// One entry of a run, in the order it is reported.
struct PlannedFile {
  std::string input;    // as named or found; "-" for standard input
  std::string output;   // as OutputFor names it; "-" for standard output
  std::string error;    // when not empty, the input cannot be read: the message
  std::string warning;  // when not empty, a folder that gave no text, or an
                        // entry of one skipped: the message, and input and
                        // output are empty
  std::string note;     // when not empty, what a folder's listing skipped
                        // (other files, folders without -r): a line that
                        // is no warning, and input and output are empty
};

struct InputPlan {
  std::vector<PlannedFile> files;
  bool folderGiven = false;  // an input was a folder
};

// The entries of options.inputs, in their order: each input that is a
// folder stands for the files in it (with options.recursive, also in its
// folders, leaving out hidden ones and the output folder) whose names end in
// one of options.extensions, in the order of their names; never a hidden
// file or one named as an output of this program: a format's extension
// after a text's name ("a.acp.txt") or after that of a file beside it. Of a
// folder's names of texts, only regular files are read: a pipe, a device or
// a link that leads nowhere is a warning; one that cannot be looked at (a
// link loop) is an open error; other names are not looked at, only counted
// in a note after the folder's texts. Every other
// input is checked before anything is read from it: one that does not exist
// or cannot be opened gets its open error.
InputPlan PlanInputs(const Options& options);

#endif  // ACIP_CLI_INPUTS_H_
