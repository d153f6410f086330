// What the conversion of one file tells the user: status texts, warnings at
// spots of the input, and the summary of the clusters no table holds.
#ifndef ACIP_CLI_FILEREPORT_H_
#define ACIP_CLI_FILEREPORT_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "cli/Console.h"
#include "stream/LineCounter.h"
#include "unicode/UnicodeHost.h"

class FileReport {
 public:
  // fileName is the input as the user named it. Status texts reach the
  // console only when statusTexts; warnings at spots only when spots, notes
  // only when notes too. *console must outlive the report.
  FileReport(Console& console, std::string fileName, bool statusTexts, bool spots,
             bool notes = false);

  // Shows a status text of the conversion.
  void ShowStatus(const std::string& text);

  // A table file the conversion could not open, by the path it tried.
  void TableMissing(const std::string& path);

  // True when warnings at spots are shown; their positions need not be
  // found otherwise.
  bool WantsSpots() const { return spots; }

  // Prints "FILE:LINE:COL: warning: message" when spots are wanted.
  void Warning(const LinePosition& at, std::string_view message);

  // A spot the Unicode engine found: a warning is counted, and printed as
  // "FILE:LINE:COL: warning: what 'text'" when spots are wanted; a note only
  // printed ("note:"), when notes are wanted.
  void InputSpot(const InputWarning& spot);

  // "acip2rtf: FILE: N warnings; --warn lists them" when warnings were
  // counted and not printed; "" otherwise.
  std::string WarningSummary() const;

  // Counts one cluster in no table, as the document writes it ("(NGG'A)").
  void CountNoTable(std::string_view written);

  // "acip2rtf: FILE: N clusters in no table: (A) xK, ..." with the five most
  // frequent, most frequent first; "" when every cluster was in a table.
  std::string NoTableSummary() const;

 private:
  Console& console;
  std::string fileName;
  bool statusTexts;
  bool spots;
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
