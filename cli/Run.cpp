// One file with its status texts, or many files side by side with a line each;
// outputs checked against the inputs and tables before anything is written.
#include "cli/Run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "api/Convert.h"
#include "api/Converter.h"
#include "api/TableFolder.h"
#include "cli/FileReport.h"
#include "cli/Fonts.h"
#include "cli/Inputs.h"
#include "cli/OrderedLines.h"
#include "toolkit/Escape.h"
#include "toolkit/FileErrors.h"

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

constexpr const char* kOtherInputReason = "it is one of the input files";

using Planned = PlannedFile;

std::string ShownInput(const std::string& input) {
  return input == kStandardStream ? kStandardInputName : ShownName(input);
}

std::string ShownOutput(const std::string& output) {
  return output == kStandardStream ? kStandardOutputName : ShownName(output);
}

std::string QuotedInput(const std::string& input) {
  return input == kStandardStream ? QuotedName(kStandardInputName) : QuotedName(input);
}

std::string QuotedOutput(const std::string& output) {
  return output == kStandardStream ? QuotedName(kStandardOutputName) : QuotedName(output);
}

// The same for two names of one file: its identity when it exists, else
// its normalised absolute path.
std::string FileKey(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) {
    return "file " + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
  }
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) return "path " + path;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, error);
  return "path " + (error ? absolute : canonical).lexically_normal().string();
}

std::string InputKey(const std::string& input) {
  return input == kStandardStream ? "standard input" : FileKey(input);
}

std::string OutputKey(const std::string& output) {
  return output == kStandardStream ? "standard output" : FileKey(output);
}

// Prints every refusal of the plan; returns the exit status, 0 when none.
int CheckPlan(const std::vector<Planned>& plans, const std::string& tableFolder, Console& console) {
  int status = 0;
  std::map<std::string, std::size_t> inputs;
  for (std::size_t i = 0; i < plans.size(); ++i) {
    if (!plans[i].input.empty()) inputs.emplace(InputKey(plans[i].input), i);
  }
  std::map<std::string, bool> tables;
  for (const char* name : kTableFileNames) {
    const std::string path = TablePathIn(tableFolder, name);
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) tables.emplace(FileKey(path), true);
  }
  std::map<std::string, std::size_t> outputs;
  for (std::size_t i = 0; i < plans.size(); ++i) {
    if (plans[i].output.empty()) continue;  // an entry that is only a message
    const std::string key = OutputKey(plans[i].output);
    const auto [first, isNew] = outputs.emplace(key, i);
    if (!isNew) {
      console.Line("acip2rtf: inputs " + QuotedInput(plans[first->second].input) + " and " +
                   QuotedInput(plans[i].input) + " would both be written to " +
                   QuotedOutput(plans[i].output));
      status = kExitUsage;
      continue;
    }
    std::string reason;
    if (const auto input = inputs.find(key); input != inputs.end()) {
      reason = input->second == i ? kSameFileReason : kOtherInputReason;
    } else if (tables.count(key) != 0) {
      reason = kTableFileReason;
    }
    if (!reason.empty()) {
      console.Line("acip2rtf: " + CreateErrorMessage(plans[i].output, reason));
      if (status == 0) status = kExitFailed;
    }
  }
  return status;
}

// Makes the folders an output of --output-dir goes into; throws
// EFCreateError naming the output.
void MakeFolderOf(const std::string& output) {
  const std::filesystem::path folder = std::filesystem::path(output).parent_path();
  if (folder.empty()) return;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw EFCreateError(output, error.message());
}

class Conversions {
 public:
  Conversions(const Options& options, std::string tableFolder, Console& console)
      : options(options), console(console), showProgress(options.progress || console.Live()) {
    convertOptions.format = options.format->format;
    convertOptions.tableFolder = std::move(tableFolder);
    convertOptions.locateWarnings = options.warn;
    convertOptions.notes = options.notes;
    convertOptions.title = options.title;
  }

  // What plan's input is written in: --from, else guessed from its name and
  // first block (standard input and pipes: ACIP). *guessed tells which.
  InputFormat FromOf(const Planned& plan, bool* guessed) const {
    *guessed = false;
    if (options.from != nullptr) return options.from->format;
    if (plan.input == kStandardStream) return InputFormat::kAcip;
    std::string head(kDetectionBytes, '\0');
    std::size_t got = 0;
    // Only a regular file is read ahead: a pipe's bytes would be gone.
    struct stat st;
    const bool regular = ::stat(plan.input.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (std::FILE* f = regular ? std::fopen(plan.input.c_str(), "rb") : nullptr) {
      got = std::fread(head.data(), 1, head.size(), f);
      std::fclose(f);
    }
    head.resize(got);
    *guessed = true;
    return DetectInputFormat(plan.input, head);
  }

  // The note of a guessed input format other than ACIP, for the file's line.
  static std::string GuessedNote(InputFormat from, bool guessed) {
    if (!guessed || from == InputFormat::kAcip) return "";
    return " (read as " + std::string(InfoOf(from).name) + ")";
  }

  // Converts plan; returns "" or the line that says why it failed. A file
  // error is given as its own message says it. *note names a guessed input
  // format. kept, when given, converts and keeps what the next file of the
  // same worker can use again: the syllable readings of the Unicode formats,
  // the glyph engine's tables and memo (its runs start afresh, so that no
  // document inherits what another left open).
  std::string Convert(const Planned& plan, FileReport& report, std::string* note,
                      Converter* kept = nullptr) {
    try {
      bool guessed = false;
      ConvertOptions fileOptions = convertOptions;
      fileOptions.from = FromOf(plan, &guessed);
      *note = GuessedNote(fileOptions.from, guessed);
      if (options.outputDir) MakeFolderOf(plan.output);
      if (showProgress) {
        struct stat st;
        const bool sized = (plan.input == kStandardStream ? ::fstat(STDIN_FILENO, &st)
                                                          : ::stat(plan.input.c_str(), &st)) == 0 &&
                           S_ISREG(st.st_mode);
        report.ShowProgress(sized ? static_cast<std::int64_t>(st.st_size) : -1);
      }
      if (kept != nullptr) {
        kept->ConvertFile(plan.input, plan.output, fileOptions, report);
      } else {
        ConvertFile(plan.input, plan.output, fileOptions, report);
      }
      return "";
    } catch (const EFileStreamError& e) {
      return std::string("acip2rtf: ") + e.what();
    } catch (const std::bad_alloc&) {
      return "acip2rtf: " + ShownInput(plan.input) + ": out of memory";
    } catch (const std::exception& e) {
      return "acip2rtf: " + ShownInput(plan.input) + ": " + e.what();
    }
  }

  int Single(const Planned& plan) {
    // One file: the threads go to its parts.
    convertOptions.threads = options.jobs > 0 ? static_cast<unsigned>(options.jobs)
                                              : std::max(1u, std::thread::hardware_concurrency());
    FileReport report(console, ShownInput(plan.input), convertOptions.format, !options.quiet,
                      options.warn, options.notes);
    std::string note;
    const std::string error = Convert(plan, report, &note);
    console.Finish();
    if (!error.empty()) {
      console.Line(error);
      return kExitFailed;
    }
    converted = 1;
    if (!options.quiet) {
      // " (read as unicode)" as a line of its own: "acip2rtf: FILE: read as unicode".
      if (!note.empty()) {
        console.Line("acip2rtf: " + ShownInput(plan.input) + ": " +
                     note.substr(2, note.size() - 3));
      }
      for (const std::string& summary : {report.NoTableSummary(), report.WarningSummary()}) {
        if (!summary.empty()) console.Line(summary);
      }
    }
    return Strict(report.Warnings(), report.Warnings() > 0 ? 1 : 0);
  }

  int Batch(const std::vector<Planned>& plans) {
    ordered.emplace(console, plans.size());
    total = plans.size();
    unsigned workers = options.jobs > 0 ? static_cast<unsigned>(options.jobs)
                                        : std::max(1u, std::thread::hardware_concurrency());
    workers = std::min<unsigned>(workers, static_cast<unsigned>(plans.size()));
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w) threads.emplace_back([&] { Work(plans); });
    for (auto& t : threads) t.join();
    console.Clear();
    if (!options.quiet) {
      console.Line(std::to_string(converted) + " converted, " + std::to_string(failed) + " failed");
    }
    const int strict = Strict(warnings, warnedFiles);
    console.Finish();
    return failed > 0 ? kExitFailed : strict;
  }

  // True when a document was written. REQUIRES: Single or Batch has returned.
  bool AnyConverted() const { return converted > 0; }

 private:
  struct Outcome {
    bool converted = false;
    bool failed = false;
    std::int64_t warnings = 0;
  };

  void Work(const std::vector<Planned>& plans) {
    Converter converter(GlyphRuns::kAfresh);
    for (;;) {
      const std::size_t i = next++;
      if (i >= plans.size()) return;
      const Planned& plan = plans[i];
      FileReport report(console, ShownInput(plan.input), convertOptions.format, false, options.warn,
                        options.notes);
      report.PrintInOrder(&*ordered, i);
      Outcome outcome;
      if (!plan.note.empty()) {
        if (!options.quiet) report.Line("acip2rtf: " + plan.note);
        Ended(i, Outcome{});
        continue;
      }
      if (!plan.warning.empty() || !plan.error.empty()) {
        report.Line("acip2rtf: " + (plan.error.empty() ? plan.warning : plan.error));
        outcome.failed = !plan.error.empty();
        outcome.warnings = plan.error.empty() ? 1 : 0;
        Ended(i, outcome);
        continue;
      }
      std::string note;
      const std::string error = Convert(plan, report, &note, &converter);
      if (!error.empty()) {
        outcome.failed = true;
        report.Line(error);
      } else {
        outcome.converted = true;
        outcome.warnings = report.Warnings();
        if (!options.quiet) {
          for (const std::string& summary : {report.NoTableSummary(), report.WarningSummary()}) {
            if (!summary.empty()) report.Line(summary);
          }
          report.Line(ShownInput(plan.input) + " -> " + ShownOutput(plan.output) + note);
        }
      }
      Ended(i, outcome);
    }
  }

  // With --strict and a warning, says why the run fails, -q or not, and
  // returns its status; 0 otherwise.
  int Strict(std::int64_t warned, std::size_t files) {
    const bool tables = console.WarnedOfTables();
    if (!options.strict || (warned == 0 && !tables)) return 0;
    std::string line = "acip2rtf: --strict: ";
    if (warned > 0) {
      line += std::to_string(warned) + (warned == 1 ? " warning in " : " warnings in ") +
              std::to_string(files) + (files == 1 ? " file" : " files");
    }
    if (tables) line += warned > 0 ? ", and a table file missing" : "a table file missing";
    console.Clear();
    console.Line(line);
    console.Finish();
    return kExitFailed;
  }

  void Ended(std::size_t i, const Outcome& outcome) {
    std::size_t done;
    {
      std::lock_guard<std::mutex> lock(mutex);
      converted += outcome.converted ? 1 : 0;
      failed += outcome.failed ? 1 : 0;
      warnings += outcome.warnings;
      warnedFiles += outcome.warnings > 0 ? 1 : 0;
      done = ++ended;
    }
    ordered->Done(i);
    // On a terminal, a line below the files' lines counts them.
    if (console.Live() && !options.quiet) {
      console.Status("Converted " + std::to_string(done) + " of " + std::to_string(total) +
                     " files (" + std::to_string(done * 100 / total) + "%)");
    }
  }

  const Options& options;
  ConvertOptions convertOptions;
  Console& console;
  const bool showProgress;  // progress texts: on a terminal, or asked for

  std::atomic<std::size_t> next{0};
  // Files are reported in the order given: a file's lines wait for those
  // of every file before it.
  std::optional<OrderedLines> ordered;
  std::mutex mutex;  // guards what follows
  std::size_t total = 0;
  std::size_t ended = 0;
  int converted = 0;
  int failed = 0;
  std::int64_t warnings = 0;
  std::size_t warnedFiles = 0;  // entries with a warning
};

}  // namespace

int RunConversions(const Options& options, Console& console) {
  const InputPlan inputs = PlanInputs(options);
  const std::vector<Planned>& plans = inputs.files;
  const bool many = plans.size() != 1 || inputs.folderGiven;
  // A file that cannot be read is one line, before any table is read.
  if (!many && !plans[0].error.empty()) {
    console.Line("acip2rtf: " + plans[0].error);
    console.Finish();
    return kExitFailed;
  }
  // Fontconfig takes milliseconds to answer: it is asked while the files are
  // converted, and the answer stands last, where it is seen.
  std::future<std::vector<std::string>> missingFonts;
  if (options.format->format == Format::kLTibetanRtf) {
    if (const std::string warning = FontsVariableWarning(); !warning.empty()) {
      console.Line(warning);
    }
  }
  if (options.format->format == Format::kLTibetanRtf && !options.quiet) {
    try {
      missingFonts = std::async(std::launch::async, MissingGlyphFonts);
    } catch (const std::system_error&) {
      missingFonts = std::async(std::launch::deferred, MissingGlyphFonts);
    }
  }
  const std::string tableFolder =
      FindTableFolder(options.tableFolderGiven ? &options.tableFolder : nullptr,
                      std::getenv("ACIP_TABLES"), InstalledExamplesFolder());
  if (many) {
    if (const int status = CheckPlan(plans, tableFolder, console); status != 0) {
      console.Finish();
      return status;
    }
  }
  Conversions conversions(options, tableFolder, console);
  const int status = many ? conversions.Batch(plans) : conversions.Single(plans[0]);
  if (missingFonts.valid() && conversions.AnyConverted()) {
    if (const auto missing = missingFonts.get(); !missing.empty()) {
      console.Line(MissingFontsNotice(missing));
      console.Finish();
    }
  }
  return status;
}
