// The conversion of one file into each output format.
#ifndef ACIP_CLI_CONVERSIONS_H_
#define ACIP_CLI_CONVERSIONS_H_

#include <string>

#include "cli/FileReport.h"
#include "cli/Options.h"

// One file to convert: the paths to read and write (for standard input and
// output, their temporary stand-ins), the folder of the tables ("": the
// current directory), and for a TEI header the title ("": the input's name)
// and the input's name as the user gave it.
struct FileJob {
  std::string input;
  std::string output;
  std::string tableFolder;
  std::string title;
  std::string shownInput;
};

// Converts job.input into job.output with a fresh engine, reporting to
// *report. Throws EFileStreamError as the engine does.
using ConvertFileFunction = void (*)(const FileJob& job, FileReport& report);

ConvertFileFunction ConverterFor(OutputFormat format);

#endif  // ACIP_CLI_CONVERSIONS_H_
