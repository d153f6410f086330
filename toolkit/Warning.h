// One doubtful or illegal spot of the input, as both engines report it.
#ifndef ACIP_TOOLKIT_WARNING_H_
#define ACIP_TOOLKIT_WARNING_H_

#include <cstdint>
#include <string>
#include <string_view>

enum class WarningLevel { kWarning, kNote };

// A warning is about something wrong; a note about a doubtful but legal
// spelling. Positions count from 1, the column in bytes; line and column are
// 0 when they were not asked for or cannot be found.
struct Warning {
  std::int64_t offset = 0;  // of the spot's first input byte
  std::int64_t line = 1;
  std::int64_t column = 1;
  std::int64_t length = 0;  // of the spot, in input bytes
  WarningLevel level = WarningLevel::kWarning;
  std::string what;  // e.g. "digit inside a syllable"
  std::string text;  // the input bytes as they are; hosts escape them for display
  // Of a cluster in no table: how many bytes of text are its letters (the
  // rest are the vowels after it); 0 for every other warning.
  std::int64_t clusterBytes = 0;
};

// The what of a glyph-format warning: a cluster that no table holds, whose
// text (the cluster and the vowels after it) the document writes as Latin.
// Of EWTS or Unicode input the text is the ACIP the glyph engine read, and
// the spot the input's syllable that it spells.
inline constexpr std::string_view kNoTableWhat = "cluster in no table";

#endif  // ACIP_TOOLKIT_WARNING_H_
