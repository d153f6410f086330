// The command line's host of a conversion: what the conversion of one file
// tells the user, status texts, warnings at spots of the input, and the
// summary of the clusters no table holds.
#ifndef ACIP_CLI_FILEREPORT_H_
#define ACIP_CLI_FILEREPORT_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "api/Convert.h"
#include "api/Format.h"
#include "cli/Console.h"
#include "cli/OrderedLines.h"

class FileReport : public Host {
 public:
  // fileName is the input as the user named it, converted into format.
  // Status texts reach the console only when statusTexts; warnings at their
  // places only when listing, notes only when notes too. *console must outlive the
  // report.
  FileReport(Console& console, std::string fileName, Format format, bool statusTexts, bool listing,
             bool notes = false);

  // Shows a status text of the conversion. The progress texts ("Convert
  // input file: N characters converted.") only when ShowProgress was
  // called, with the share of the input done when its size is known; off
  // a terminal, at most one a percent.
  void ShowStatus(const std::string& text) override;

  // Sends the report's lines (warnings, missing tables) to *lines as those
  // of its file number file, to wait for the files before it. *lines must
  // outlive the report.
  void PrintInOrder(OrderedLines* lines, std::size_t file);

  // Prints a line of the file's own, in order when PrintInOrder was called.
  void Line(std::string_view line);

  // Lets the progress texts through; inputSize is the input's size in
  // bytes, or -1 when it is not known.
  void ShowProgress(std::int64_t inputSize);

  // A table file the conversion could not open, by the path it tried.
  void TableMissing(const std::string& path) override;

  // A warning is printed as "FILE:LINE:COL: warning: what 'text'" when listing
  // are wanted, a note ("note:") when notes are wanted too. The glyph
  // format's are counted in the summary of clusters in no table, the
  // others' in the summary of warnings.
  void Warn(const Warning& warning) override;

  // Without listing, the Unicode engine's warnings are only counted.
  bool ListsWarnings() override { return listing; }
  void CountWarnings(std::int64_t count) override { warnings += count; }

  // "acip2rtf: FILE: N warnings; --warn lists them" when warnings were
  // counted and not printed; "" otherwise.
  std::string WarningSummary() const;

  // "acip2rtf: FILE: N clusters in no table: 'A' xK, ..." with the five most
  // frequent, most frequent first; "" when every cluster was in a table, or
  // when the warnings are listed, which name them.
  std::string NoTableSummary() const;

  // The warnings given or counted: spots of the Unicode engine that are not
  // notes, and clusters in no table.
  std::int64_t Warnings() const { return warnings + noTable; }

 private:
  void CountNoTable(std::string_view written);

  Console& console;
  OrderedLines* ordered = nullptr;
  std::size_t fileNumber = 0;
  std::string fileName;
  bool glyphs;
  bool statusTexts;
  bool progress = false;
  std::int64_t inputSize = -1;
  std::int64_t lastStep = 0;  // the last percent (or step) a progress line showed
  bool listing;               // each warning printed at its place
  bool notes;
  std::int64_t warnings = 0;
  std::int64_t noTable = 0;
  // Looked up by string_view, so counting builds no string.
  struct ViewHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };
  std::unordered_map<std::string, std::int64_t, ViewHash, std::equal_to<>> noTableCounts;
};

#endif  // ACIP_CLI_FILEREPORT_H_
