// Status texts, spot warnings and the summary of clusters in no table.
#include "cli/FileReport.h"

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

#include "api/Convert.h"
#include "api/Display.h"
#include "toolkit/Escape.h"

namespace {

constexpr std::size_t kSummaryClusters = 5;

// Off a terminal, the progress of an input of no known size is a line per
// this many bytes.
constexpr std::int64_t kUnsizedProgressStep = 1 << 20;

// Distinct clusters counted one by one; past this many, new ones count only
// in the total, so that memory stays bounded whatever the input.
constexpr std::size_t kMostDistinctClusters = 1 << 16;

}  // namespace

FileReport::FileReport(Console& console, std::string fileName, Format format, bool statusTexts,
                       bool listing, bool notes)
    : console(console),
      fileName(ShownName(fileName)),
      glyphs(format == Format::kLTibetanRtf),
      statusTexts(statusTexts),
      listing(listing),
      notes(notes) {}

void FileReport::ShowStatus(const std::string& text) {
  if (!statusTexts) return;
  const std::int64_t count = ProgressCount(text);
  static const std::string initialize = InitializeText("");
  if (text.starts_with(initialize)) {
    // The table's path as every other name is shown.
    console.Status(InitializeText(ShownName(std::string_view(text).substr(initialize.size()))));
  } else if (count < 0) {
    console.Status(text);
  } else if (progress) {
    // Rewritten in place on a terminal, every text shows; off one, each is
    // a line of its own, so only a step of a percent (or, of an input of no
    // known size, of kUnsizedProgressStep bytes) gets one.
    const bool everyText = console.Live();
    if (inputSize <= 0) {
      const std::int64_t step = count / kUnsizedProgressStep;
      if (!everyText && step <= lastStep) return;
      lastStep = step;
      console.Status(text);
    } else {
      const std::int64_t percent = std::min<std::int64_t>(100, count * 100 / inputSize);
      if (!everyText && percent <= lastStep) return;
      lastStep = percent;
      console.Status(text + " (" + std::to_string(percent) + "%)");
    }
  }
}

void FileReport::ShowProgress(std::int64_t size) {
  progress = true;
  inputSize = size;
}

void FileReport::TableMissing(const std::string& path) {
  std::error_code ignored;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
  const std::string shown = absolute.empty() ? path : absolute.lexically_normal().string();
  if (ordered == nullptr) {
    console.TableMissing(shown);
    return;
  }
  console.CountTableMissing(shown);
  ordered->LineOnce(fileNumber, Console::TableMissingLine(shown));
}

void FileReport::PrintInOrder(OrderedLines* lines, std::size_t file) {
  ordered = lines;
  fileNumber = file;
}

void FileReport::Line(std::string_view line) {
  if (ordered != nullptr) {
    ordered->Line(fileNumber, line);
  } else {
    console.Line(line);
  }
}

void FileReport::Warn(const Warning& spot) {
  const bool note = spot.level == WarningLevel::kNote;
  if (glyphs) {
    CountNoTable(spot.text);
  } else if (!note) {
    ++warnings;
  }
  if (!listing || (note && !notes)) return;
  Line(fileName + ":" + std::to_string(spot.line) + ":" + std::to_string(spot.column) +
       (note ? ": note: " : ": warning: ") + spot.what + " '" + ShownText(spot.text) + "'");
}

std::string FileReport::WarningSummary() const {
  if (warnings == 0 || listing) return "";
  return "acip2rtf: " + fileName + ": " + std::to_string(warnings) +
         (warnings == 1 ? " warning" : " warnings") + "; --warn lists them";
}

void FileReport::CountNoTable(std::string_view written) {
  ++noTable;
  auto found = noTableCounts.find(written);
  if (found != noTableCounts.end()) {
    ++found->second;
  } else if (noTableCounts.size() < kMostDistinctClusters) {
    noTableCounts.emplace(std::string(written), 1);
  }
}

std::string FileReport::NoTableSummary() const {
  if (noTable == 0 || listing) return "";
  std::vector<std::pair<std::string, std::int64_t>> counts(noTableCounts.begin(),
                                                           noTableCounts.end());
  const std::size_t shown = std::min(kSummaryClusters, counts.size());
  std::partial_sort(counts.begin(), counts.begin() + static_cast<std::ptrdiff_t>(shown),
                    counts.end(), [](const auto& a, const auto& b) {
                      return a.second != b.second ? a.second > b.second : a.first < b.first;
                    });
  std::string line = "acip2rtf: " + fileName + ": " + std::to_string(noTable) +
                     (noTable == 1 ? " cluster" : " clusters") + " in no table: ";
  std::int64_t listed = 0;
  for (std::size_t i = 0; i < shown; ++i) {
    if (i > 0) line += ", ";
    // Appended piece by piece: GCC 12's -O3 takes a chain of + for overlapping copies.
    line += '\'';
    line += ShownText(counts[i].first);
    line += "' x";
    line += std::to_string(counts[i].second);
    listed += counts[i].second;
  }
  if (listed < noTable) line += ", ...";
  return line;
}
