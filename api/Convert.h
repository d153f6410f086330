// The converter as a library: ACIP, EWTS or Unicode Tibetan in, a document
// of any format out, from memory or files, with the host told of progress and warnings.
#ifndef ACIP_API_CONVERT_H_
#define ACIP_API_CONVERT_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "api/Format.h"
#include "toolkit/FileErrors.h"
#include "toolkit/Host.h"
#include "toolkit/Progress.h"
#include "toolkit/Sink.h"
#include "toolkit/Source.h"
#include "toolkit/Warning.h"

struct ConvertOptions {
  Format format = Format::kLTibetanRtf;
  // What the input is written in; DetectInputFormat guesses it from a name
  // and the first bytes.
  InputFormat from = InputFormat::kAcip;
  // The folder of the four table files (ltibetan-rtf reads them; every
  // format refuses to write over them); "" is the current directory. None:
  // DefaultTableFolder().
  std::optional<std::string> tableFolder;
  bool locateWarnings = false;  // find the line and column of every warning
  bool notes = false;           // warn of doubtful but legal spellings too
  std::string inputName;        // the input as messages, the HTML title and TEI's source name it
  std::string title;            // of a TEI document; empty: its source's name
  // The threads that convert one large input (text, HTML, Unicode RTF,
  // TEI, EWTS): cut after blank lines, its parts converted side by side, the
  // same document and warnings as on one thread. 1: one thread.
  unsigned threads = 1;
  // The least length of such a part, in bytes; 0: the engine's own.
  std::int64_t partBytes = 0;
};

// One conversion of in into out: the whole document is handed to out, which
// the caller closes (a FileSink takes its name only then). The glyph format
// reads ACIP: other input is converted to ACIP first, kept in a temporary
// file with no name beside a map back to the input, and its clusters in no
// table are named at the input's syllables. tei from a source that cannot be
// read again (a pipe) keeps a copy of it likewise: its header's digest needs
// one. With locateWarnings, the glyph format of ACIP finds lines and columns
// in a second reading of in, and gives 0 for them when in cannot be read
// again. Throws EFileStreamError as in and out do; out then holds part of a
// document.
void Convert(Source& in, Sink& out, const ConvertOptions& options, Host& host);

// The document of text (in options.from), converted in memory. host, when given, is told as
// Convert tells it.
std::string ConvertString(std::string_view text, const ConvertOptions& options,
                          Host* host = nullptr);

// The output name acip2rtf gives input in format: input plus the format's
// extension.
std::string DefaultOutputName(const std::string& input, Format format);

// How ConvertFile names standard input (as input) and output (as output),
// and how messages name them.
inline constexpr std::string_view kStandardStream = "-";
inline constexpr const char* kStandardInputName = "<stdin>";
inline constexpr const char* kStandardOutputName = "<stdout>";

// Converts the file input ("-": standard input) into output ("-": standard
// output, written as the document is made) as acip2rtf does. Refuses with
// EFCreateError, before anything is written, an output that is the input or
// a table file of the run, by any name or link; a file output is written
// as a temporary (without a name where the file system allows) that takes
// its name when the document is complete.
// Throws EFileStreamError (EFOpenError, EFCreateError, EReadError,
// EWriteError), naming the file and the system's reason; a failed run leaves
// any earlier output as it was. A name that holds a NUL byte (input, output
// or options.tableFolder) is EFNameError, before anything is opened. options.inputName is ignored:
// messages name input as given ("<stdin>" for "-").
void ConvertFile(const std::string& input, const std::string& output, const ConvertOptions& options,
                 Host& host);

#endif  // ACIP_API_CONVERT_H_
