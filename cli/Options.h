// The command line of acip2rtf.
#ifndef ACIP_CLI_OPTIONS_H_
#define ACIP_CLI_OPTIONS_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class OutputFormat { kLTibetanRtf, kText, kUnicodeRtf, kHtml };

// An output format as --to names it, the extension its outputs get, and
// what --help says of it.
struct FormatName {
  std::string_view name;
  OutputFormat format;
  std::string_view extension;
  std::string_view description;
};

// The first is the default.
inline constexpr FormatName kFormatNames[] = {
    {"ltibetan-rtf", OutputFormat::kLTibetanRtf, ".rtf", "RTF set in the LTibetan glyph fonts"},
    {"text", OutputFormat::kText, ".txt", "Unicode Tibetan as plain text, UTF-8"},
    {"unicode-rtf", OutputFormat::kUnicodeRtf, ".rtf", "RTF in Unicode Tibetan"},
    {"html", OutputFormat::kHtml, ".html", "HTML in Unicode Tibetan"},
};

inline constexpr std::string_view kDefaultInput = "lama.acp";

// The name that stands for standard input (as a FILE) and output (with -o).
inline constexpr std::string_view kStandardStream = "-";

struct Options {
  enum class Action { kConvert, kHelp, kVersion, kUsageError };

  Action action = Action::kConvert;
  bool quiet = false;
  bool warn = false;   // one warning line per spot
  bool notes = false;  // --warn=all: the notes of doubtful but legal spellings too
  int jobs = 0;        // files converted at a time; 0: one per core
  const FormatName* format = &kFormatNames[0];
  bool tableFolderGiven = false;      // -t was given
  std::string tableFolder;            // with -t: its folder (empty: the current directory)
  std::optional<std::string> output;  // -o; none: each input's name plus the extension
  std::vector<std::string> inputs;    // never empty for kConvert
  std::string error;                  // for kUsageError: what was wrong
};

// Parses the arguments after the program name:
//   [OPTION]... [FILE]...
// with the options -o FILE, -t DIR, -j N, --to FORMAT, -W (--warn=all with
// the notes), -q, -h, -V and
// their long forms (--output, --tables, --jobs, --to, --warn, --quiet,
// --help, --version; a value also as --name=VALUE, or joined to a short
// letter as -tDIR). Short letters without a value combine (-qW). "--" ends
// the options; a lone "-" is a FILE. No FILE: lama.acp.
Options ParseOptions(const std::vector<std::string>& args);

// The output of input: -o when given, standard output for standard input,
// else input plus the format's extension.
std::string OutputFor(const Options& options, const std::string& input);

// The text --help prints.
std::string UsageText();

#endif  // ACIP_CLI_OPTIONS_H_
