// Parsing of acip2rtf's arguments.
#include "cli/Options.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <utility>

#include "cli/FormatChoice.h"
#include "toolkit/Ascii.h"
#include "toolkit/Escape.h"

namespace {

constexpr int kMostJobs = 1024;

enum class Key {
  kOutput,
  kOutputDir,
  kTo,
  kTables,
  kRecursive,
  kExtensions,
  kFrom,
  kJobs,
  kTitle,
  kWarn,
  kStrict,
  kProgress,
  kQuiet,
  kHelp,
  kVersion
};

struct KnownOption {
  char letter;  // 0: long form only
  std::string_view name;
  Key key;
  const char* value;  // what the value is, for messages; nullptr: takes none
};

constexpr KnownOption kKnownOptions[] = {
    {'o', "output", Key::kOutput, "a file name"}, {0, "output-dir", Key::kOutputDir, "a folder"},
    {'f', "from", Key::kFrom, "a format"},        {'t', "to", Key::kTo, "a format"},
    {'T', "tables", Key::kTables, "a folder"},    {'r', "recursive", Key::kRecursive, nullptr},
    {0, "ext", Key::kExtensions, "extensions"},   {'j', "jobs", Key::kJobs, "a number"},
    {0, "title", Key::kTitle, "a title"},         {'W', "warn", Key::kWarn, nullptr},
    {0, "strict", Key::kStrict, nullptr},         {0, "progress", Key::kProgress, nullptr},
    {'q', "quiet", Key::kQuiet, nullptr},         {'h', "help", Key::kHelp, nullptr},
    {'V', "version", Key::kVersion, nullptr},
};

const KnownOption* ByLetter(char letter) {
  for (const auto& s : kKnownOptions) {
    if (s.letter == letter) return &s;
  }
  return nullptr;
}

const KnownOption* ByName(std::string_view name) {
  for (const auto& s : kKnownOptions) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

// The extension of path's file name, with its dot; "" when it has none (a
// name that only starts with a dot has none).
std::string ExtensionOf(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? "" : name.substr(dot);
}

bool IsFolder(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::is_directory(path.empty() ? "." : path, ignored);
}

// The extensions of --ext: "txt,.ACP" is ".txt" and ".acp"; false when one
// is empty.
bool ParseExtensions(const std::string& list, std::vector<std::string>* extensions) {
  extensions->clear();
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    std::string e = list.substr(start, comma - start);
    if (!e.empty() && e[0] == '.') e.erase(0, 1);
    if (e.empty()) return false;
    e = AsciiLower(std::move(e));
    extensions->push_back("." + e);
    if (comma == list.size()) return true;
    start = comma + 1;
  }
}

// A name in a usage error: in single quotes, or quoted for a shell when it
// holds bytes a terminal would act on.
std::string Named(const std::string& name) {
  return IsPlainName(name) ? "'" + name + "'" : ShownName(name);
}

Options UsageError(std::string message) {
  Options o;
  o.action = Options::Action::kUsageError;
  o.error = std::move(message);
  return o;
}

// Applies one option; returns an error message, or "" when it was fine.
std::string Apply(const KnownOption& option, const std::string& shown, const std::string& value,
                  Options* o) {
  switch (option.key) {
    case Key::kOutput:
      o->output = value;
      return "";
    case Key::kOutputDir:
      if (value.empty()) return "option '" + shown + "' needs a folder";
      o->outputDir = value;
      return "";
    case Key::kTables:
      o->tableFolderGiven = true;
      o->tableFolder = value;
      return "";
    case Key::kRecursive:
      o->recursive = true;
      return "";
    case Key::kExtensions:
      if (!ParseExtensions(value, &o->extensions)) {
        return "option '" + shown + "' needs extensions, such as 'acp,txt'";
      }
      o->extensionsGiven = true;
      return "";
    case Key::kFrom: {
      if (const InputFormatInfo* f = FindInputFormat(value)) {
        o->from = f;
        return "";
      }
      std::string known;
      for (const InputFormatInfo& f : kInputFormats) {
        known += (known.empty() ? "" : ", ") + std::string(f.name);
      }
      return "unknown input format '" + value + "' (known: " + known + ")";
    }
    case Key::kJobs: {
      int n = 0;
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
      if (ec != std::errc() || end != value.data() + value.size() || n < 1 || n > kMostJobs) {
        return "option '" + shown + "' needs a number from 1 to " + std::to_string(kMostJobs);
      }
      o->jobs = n;
      return "";
    }
    case Key::kTo: {
      if (const FormatInfo* f = FindFormat(value)) {
        o->format = f;
        o->formatGiven = true;
        return "";
      }
      std::string error = "unknown format '" + value + "' (known: " + KnownFormatNames() + ")";
      // -t once named the tables folder.
      if (shown == "-t" && IsFolder(value)) error += "; the tables folder is given with -T";
      return error;
    }
    case Key::kTitle:
      o->title = value;
      return "";
    case Key::kWarn:
      o->warn = true;
      return "";
    case Key::kStrict:
      o->strict = true;
      return "";
    case Key::kProgress:
      o->progress = true;
      return "";
    case Key::kQuiet:
      o->quiet = true;
      return "";
    case Key::kHelp:
      o->action = Options::Action::kHelp;
      return "";
    case Key::kVersion:
      o->action = Options::Action::kVersion;
      return "";
  }
  return "";
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
  Options o;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (optionsEnded || a.size() < 2 || a[0] != '-') {
      o.inputs.push_back(a);
      continue;
    }
    if (a == "--") {
      optionsEnded = true;
      continue;
    }
    if (a[1] == '-') {
      const std::size_t equals = a.find('=');
      const std::string name = a.substr(2, equals == std::string::npos ? equals : equals - 2);
      const KnownOption* option = ByName(name);
      if (option == nullptr) return UsageError("unknown option " + Named("--" + name));
      const std::string shown = "--" + name;
      std::string value;
      if (option->key == Key::kWarn && equals != std::string::npos) {
        // --warn=all: the notes as well as the warnings.
        if (a.substr(equals + 1) != "all") {
          return UsageError("option '--warn' takes no value but 'all'");
        }
        o.notes = true;
      } else if (option->value == nullptr) {
        if (equals != std::string::npos) return UsageError("option '" + shown + "' takes no value");
      } else if (equals != std::string::npos) {
        value = a.substr(equals + 1);
      } else if (i + 1 < args.size()) {
        value = args[++i];
      } else {
        return UsageError("option '" + shown + "' needs " + option->value);
      }
      if (std::string error = Apply(*option, shown, value, &o); !error.empty()) {
        return UsageError(error);
      }
    } else {
      for (std::size_t k = 1; k < a.size(); ++k) {
        const KnownOption* option = ByLetter(a[k]);
        const std::string shown = std::string("-") + a[k];
        if (option == nullptr) return UsageError("unknown option " + Named(shown));
        std::string value;
        if (option->value != nullptr) {
          if (k + 1 < a.size()) {
            value = a.substr(k + 1);
          } else if (i + 1 < args.size()) {
            value = args[++i];
          } else {
            return UsageError("option '" + shown + "' needs " + option->value);
          }
          k = a.size();
        }
        if (std::string error = Apply(*option, shown, value, &o); !error.empty()) {
          return UsageError(error);
        }
      }
    }
    if (o.action != Options::Action::kConvert) return o;
  }
  if (o.inputs.empty()) {
    o.inputs.emplace_back(kDefaultInput);
    o.inputDefaulted = true;
  }
  if (o.from != nullptr && !o.extensionsGiven) {
    // A folder gives the texts of the input format.
    o.extensions.assign(o.from->extensions.begin(), o.from->extensions.end());
  }
  if (o.output) {
    if (o.outputDir) return UsageError("options '-o' and '--output-dir' exclude each other");
    if (o.inputs.size() > 1) {
      return UsageError("option '-o' needs exactly one input FILE, but " +
                        std::to_string(o.inputs.size()) + " were given");
    }
    if (o.inputs[0] != kStandardStream && IsFolder(o.inputs[0])) {
      return UsageError("option '-o' needs an input FILE, but " + Named(o.inputs[0]) +
                        " is a folder; use --output-dir");
    }
    if (!o.formatGiven && *o.output != kStandardStream) {
      if (const FormatInfo* f = FindFormatOfOutput(*o.output)) {
        o.format = f;
      } else if (const std::string extension = ExtensionOf(*o.output); !extension.empty()) {
        // Written in the default format, out.pdf would be a trap.
        return UsageError("option '-o': no format has the extension '" + extension +
                          "'; give it with --to (" + KnownFormatNames() + ")");
      }
    }
  }
  if (o.tableFolderGiven && !IsFolder(o.tableFolder)) {
    return UsageError("the tables folder " + Named(o.tableFolder) + " is not a folder");
  }
  return o;
}

std::string OutputFor(const Options& options, const std::string& input,
                      const std::string& relative) {
  if (options.output) return *options.output;
  if (input == kStandardStream) return std::string(kStandardStream);
  const std::string extension(options.format->extension);
  if (!options.outputDir) return input + extension;
  const std::filesystem::path name =
      relative.empty() ? std::filesystem::path(input).filename() : std::filesystem::path(relative);
  return (std::filesystem::path(*options.outputDir) / name).string() + extension;
}

namespace {

// text in lines of the help's second column.
std::string Wrapped(const std::string& text) {
  constexpr std::size_t kIndent = 21;
  constexpr std::size_t kWidth = 78;
  std::string lines;
  std::string line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = std::min(text.find(' ', start), text.size());
    const std::string word = text.substr(start, end - start);
    if (!line.empty() && kIndent + line.size() + 1 + word.size() > kWidth) {
      lines += std::string(kIndent, ' ') + line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    start = end + 1;
  }
  if (!line.empty()) lines += std::string(kIndent, ' ') + line + "\n";
  return lines;
}

}  // namespace

std::string UsageText() {
  std::string formats;
  for (const auto& f : kFormats) {
    std::string name(f.name);
    name.resize(std::max<std::size_t>(name.size() + 1, 15), ' ');
    formats += "                       " + name + std::string(f.extension) + ", " +
               std::string(f.description) + "\n";
  }
  std::string inputFormats;
  for (const auto& f : kInputFormats) {
    std::string name(f.name);
    name.resize(std::max<std::size_t>(name.size() + 1, 15), ' ');
    std::string extensions;
    for (std::string_view e : f.extensions) {
      if (!extensions.empty()) extensions += ' ';
      extensions += e;
    }
    inputFormats +=
        "                       " + name + std::string(f.description) + " (" + extensions + ")\n";
  }
  return "Usage: acip2rtf [OPTION]... [FILE]...\n"
         "Convert each text FILE (default lama.acp), in ACIP, EWTS or Unicode\n"
         "Tibetan, into a document beside it, named FILE plus the format's\n"
         "extension (FILE.rtf): by default set in the LTibetan fonts, with --to in\n"
         "Unicode Tibetan, EWTS or ACIP.\n"
         "A FILE that is a folder stands for its ACIP texts (.acp .act .ace .inc),\n"
         "with -r also for those in the folders below it.\n"
         "With FILE '-', read standard input and write standard output.\n"
         "\n"
         "  -o, --output FILE  write the document to FILE ('-': standard output);\n"
         "                     only with a single input FILE; without --to, the\n"
         "                     format follows its extension (.txt, .html, .htm,\n"
         "                     .unicode.rtf, .xml, .tei, ...; .rtf or none:\n"
         "                     ltibetan-rtf; any other is an error)\n"
         "      --output-dir DIR\n"
         "                     write the documents into DIR, as the inputs'\n"
         "                     folders are below the folders given; made as needed;\n"
         "                     inputs whose files would meet keep their folders'\n"
         "                     names\n"
         "  -f, --from FORMAT  what the inputs are written in:\n" +
         inputFormats +
         Wrapped(
             "in any letter case; without --from, a FILE named .ewts or .wylie is "
             "ewts, one whose first block is UTF-8 holding Tibetan is unicode, any "
             "other acip (standard input: acip); a folder gives the extensions of "
             "the format of --from") +
         "  -t, --to FORMAT    the output format, the first by default:\n" + formats +
         Wrapped("in any letter case; also " + FormatAliasesText()) +
         "  -T, --tables DIR   read the table files from DIR (ltibetan-rtf only)\n"
         "  -r, --recursive    search the folders given through all their folders\n"
         "      --ext LIST     the extensions of the texts a folder gives, such as\n"
         "                     'acp,txt' (default: acp,act,ace,inc; any letter case)\n"
         "  -j, --jobs N       convert N files at a time, or one large file (text,\n"
         "                     html, unicode-rtf, tei, ewts) on N threads (default:\n"
         "                     one per core)\n"
         "      --title TEXT   the title a tei document's header gives (default: the\n"
         "                     input's file name)\n"
         "  -W, --warn         list the warnings as FILE:LINE:COL: for ltibetan-rtf\n"
         "                     each cluster that no table holds; for the Unicode\n"
         "                     formats each slip or illegal spot of the input\n"
         "      --warn=all     as -W, with the notes of doubtful but legal readings\n"
         "      --strict       exit with 1 when there was any warning, saying so\n"
         "      --progress     show the progress also when standard error is no\n"
         "                     terminal, one line each, at most one a percent\n"
         "  -q, --quiet        no status texts, per-file lines or summaries;\n"
         "                     errors and warnings still show\n"
         "  -h, --help         show this help and exit\n"
         "  -V, --version      show the version and exit\n"
         "\n"
         "Tables: Prefix.txt, Sanskrit.txt, Xtras.txt and Suffix.txt are read from the\n"
         "first of: the folder of -T; $ACIP_TABLES; the current directory when it\n"
         "holds any of them; the installed examples folder (installed program only);\n"
         "else the current directory. A missing table file is reported once, and its\n"
         "clusters fall back to Latin letters in parentheses. The Unicode formats\n"
         "need no tables.\n"
         "\n"
         "A single FILE shows the status texts on standard error (the progress only\n"
         "on a terminal, one line rewritten in place) and, unless -q or -W, one\n"
         "summary line of the clusters no table holds, or of the warnings. Several\n"
         "FILEs, or a folder, print one line per file, in the order given ('FILE ->\n"
         "OUTPUT', or the error), after its warnings, then 'N converted, M failed';\n"
         "on a terminal a line below them counts the files done.\n"
         "An output is written as a temporary file and takes its own name only\n"
         "when complete: a failed run leaves an earlier output as it was. An output\n"
         "that is an input or a table file of the run is refused, and a folder never\n"
         "gives a file that is an output of this program.\n"
         "\n"
         "Exit status: 0 on success (warnings too, unless --strict), 1 when a file\n"
         "cannot be opened, created, read or written (with several FILEs: when any\n"
         "failed), or with --strict a warning was given, 2 on a usage error.\n";
}
