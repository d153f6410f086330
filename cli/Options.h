// The command line of acip2rtf.
#ifndef ACIP_CLI_OPTIONS_H_
#define ACIP_CLI_OPTIONS_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/AcipFiles.h"
#include "api/Convert.h"
#include "api/Format.h"

inline constexpr std::string_view kDefaultInput = "lama.acp";

struct Options {
  enum class Action { kConvert, kHelp, kVersion, kUsageError };

  Action action = Action::kConvert;
  bool quiet = false;
  bool warn = false;       // one warning line per spot
  bool notes = false;      // --warn=all: the notes of doubtful but legal spellings too
  bool strict = false;     // a warning fails the run
  bool recursive = false;  // folders given as inputs are searched through
  bool progress = false;   // progress texts also off a terminal
  int jobs = 0;            // files converted at a time; 0: one per core
  const FormatInfo* format = &kFormats[0];
  bool formatGiven = false;  // --to was given
  // --from: what the inputs are written in; null: each file's is guessed.
  const InputFormatInfo* from = nullptr;
  bool extensionsGiven = false;          // --ext was given
  bool tableFolderGiven = false;         // -T was given
  std::string tableFolder;               // with -T: its folder (empty: the current directory)
  std::optional<std::string> output;     // -o; none: each input's name plus the extension
  std::optional<std::string> outputDir;  // --output-dir: where the outputs go
  std::string title;                     // --title: of TEI documents; empty: each input's name
  // The extensions of the files a folder contributes, lower case, each with
  // its dot.
  std::vector<std::string> extensions{std::begin(kAcipExtensions), std::end(kAcipExtensions)};
  std::vector<std::string> inputs;  // never empty for kConvert
  bool inputDefaulted = false;      // no FILE was given: inputs is lama.acp
  std::string error;                // for kUsageError: what was wrong
};

// Parses the arguments after the program name:
//   [OPTION]... [FILE]...
// with the options of UsageText(): short letters and long names, a value
// also as --name=VALUE or joined to its letter (-j4); letters without a
// value combine (-qW). "--" ends the options; a lone "-" is a FILE. No
// FILE: lama.acp. Without --to, the format follows the extension of -o, and
// an extension no format has is a usage error (a name without one, or '-',
// keeps the default format).
// A tables folder that is not a folder is a usage error.
Options ParseOptions(const std::vector<std::string>& args);

// The output of input: -o when given, standard output for standard input,
// else input plus the format's extension, in --output-dir when given (there
// as relative, the input's path below the folder it was found in, or its
// bare name for an input given as a file).
std::string OutputFor(const Options& options, const std::string& input,
                      const std::string& relative = "");

// The text --help prints.
std::string UsageText();

#endif  // ACIP_CLI_OPTIONS_H_
