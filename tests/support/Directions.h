// Conversions between the three input forms for tests, fuzzers and the
// round-trip figures: one conversion in memory with its warnings, generated
// texts, and the round trips checked line by line.
#ifndef ACIP_TESTS_SUPPORT_DIRECTIONS_H_
#define ACIP_TESTS_SUPPORT_DIRECTIONS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "api/Convert.h"

// What one conversion gave.
struct Converted {
  std::string output;
  std::vector<Warning> warnings;
};

// Converts text, written in from, into to, in memory, every warning and
// note listed.
Converted ConvertIn(std::string_view text, InputFormat from, Format to);

// ACIP syllables of every kind the spelling rules know (prefixes,
// superscripts, subscripts, vowels, suffixes, Sanskrit stacks), count of
// them, picked by seed, several to a line, shads among them, blank lines
// between the lines.
std::string GeneratedAcip(std::uint32_t seed, int count);

// Unicode Tibetan of random stacks: any letter, subjoined letters, signs
// and marks, tshegs, shads, spaces and line ends; count stacks.
std::string GeneratedUnicode(std::uint32_t seed, int count);

// "" when a and b are equal, else their first line that differs, as
// "line N: 'a' / 'b'".
std::string FirstDifference(const std::string& a, const std::string& b);

// The round trips a Unicode text must survive, line by line: Unicode ->
// EWTS -> Unicode and Unicode -> ACIP -> Unicode give the lines again on
// which the first conversion reported nothing; EWTS -> Unicode -> EWTS ->
// Unicode keeps the reading. Returns "" or what failed first.
std::string RoundTripFault(const std::string& unicode);

// The lines of text within its first 16 KiB (a fuzz input's round trips are
// checked on those, so that a long one stays within the run's time).
std::string FirstLines(const std::string& text);

// A reading's warnings at spots of the input, in input order; mayComeLate is
// a warning given where its block ends, after the spots it passed. Returns ""
// or what failed first.
std::string WarningsFault(const std::vector<Warning>& warnings, std::string_view mayComeLate = "");

// The glyph format of text written in from (EWTS or Unicode): the document
// is that of text's ACIP, with the same clusters in no table, each told at
// a syllable of text (no space or line end in it) whose line and column are
// those of its offset, in input order; at no spot (0, 0) only a mark that
// the glyph engine takes for a cluster, or text in a comment. *clusters,
// when not null, counts them. Returns "" or what failed first.
std::string GlyphSpotsFault(const std::string& text, InputFormat from, int* clusters = nullptr);

// ACIP -> Unicode -> ACIP -> Unicode gives the first Unicode again, on
// every line on which neither the reading nor the writing reported
// anything. Returns "" or the first line that differs. *checked, when not
// null, counts the lines compared.
std::string AcipRoundTripFault(const std::string& acip, int* checked = nullptr);

// The counts of a round trip of a Unicode text through to (ewts or acip):
// lines with nothing reported, and of them those given back the same.
struct RoundTripCount {
  std::int64_t lines = 0;
  std::int64_t quiet = 0;
  std::int64_t same = 0;
  std::int64_t syllables = 0;      // of the quiet lines
  std::int64_t sameSyllables = 0;  // of them, given back the same
};
RoundTripCount CountRoundTrip(const std::string& unicode, Format through);

#endif  // ACIP_TESTS_SUPPORT_DIRECTIONS_H_
