// The input and output formats, one table of each for every host: the
// command line's --from, --to and --help, the window's format lists and the
// Python module's from_= and to= read them.
#ifndef ACIP_API_FORMAT_H_
#define ACIP_API_FORMAT_H_

#include <cstddef>
#include <span>
#include <string_view>

enum class Format { kLTibetanRtf, kText, kUnicodeRtf, kHtml, kTei, kEwts, kAcip };

struct FormatInfo {
  std::string_view name;  // as --to names it
  Format format;
  std::string_view extension;    // of its default output names, with the dot
  std::string_view description;  // one line for --help
  bool binary;                   // its documents are bytes, not UTF-8 text (RTF)
};

// Every format; the first is the default.
inline constexpr FormatInfo kFormats[] = {
    {"ltibetan-rtf", Format::kLTibetanRtf, ".rtf", "RTF set in the LTibetan glyph fonts", true},
    {"text", Format::kText, ".txt", "Unicode Tibetan as plain text, UTF-8", false},
    {"unicode-rtf", Format::kUnicodeRtf, ".unicode.rtf", "RTF in Unicode Tibetan", true},
    {"html", Format::kHtml, ".html", "HTML in Unicode Tibetan", false},
    {"tei", Format::kTei, ".xml", "TEI P5 XML in Unicode Tibetan", false},
    {"ewts", Format::kEwts, ".ewts", "EWTS transliteration, ASCII", false},
    {"acip", Format::kAcip, ".acip", "ACIP transliteration, ASCII", false},
};

// kFormats as a span.
std::span<const FormatInfo> Formats();

// Other names users type for a format ("txt" for text); an alias of a format
// this build lacks names nothing.
struct FormatAlias {
  std::string_view alias;
  std::string_view name;  // the format's own name
};
inline constexpr FormatAlias kFormatAliases[] = {
    {"txt", "text"}, {"htm", "html"}, {"rtf", "ltibetan-rtf"}, {"xml", "tei"}};

// The format called name, in any letter case: its own name or an alias; null
// when there is none.
const FormatInfo* FindFormat(std::string_view name);

// The format whose extension path ends in, in any letter case, the longest
// such extension first (".unicode.rtf" before ".rtf"; ".htm" is html); null
// when path ends in none.
const FormatInfo* FindFormatOfOutput(std::string_view path);

// The entry of format in Formats().
const FormatInfo& InfoOf(Format format);

// What an input is written in.
enum class InputFormat { kAcip, kEwts, kUnicode };

struct InputFormatInfo {
  std::string_view name;  // as --from names it
  InputFormat format;
  // The extensions of its files that a folder gives, with their dots.
  std::span<const std::string_view> extensions;
  std::string_view description;  // one line for --help
};

inline constexpr std::string_view kAcipInputExtensions[] = {".acp", ".act", ".ace", ".inc"};
inline constexpr std::string_view kEwtsInputExtensions[] = {".ewts", ".wylie"};
inline constexpr std::string_view kUnicodeInputExtensions[] = {".txt"};

// Every input format; the first is the default.
inline constexpr InputFormatInfo kInputFormats[] = {
    {"acip", InputFormat::kAcip, kAcipInputExtensions, "ACIP transliteration"},
    {"ewts", InputFormat::kEwts, kEwtsInputExtensions, "EWTS (Extended Wylie) transliteration"},
    {"unicode", InputFormat::kUnicode, kUnicodeInputExtensions, "Unicode Tibetan, UTF-8"},
};

// kInputFormats as a span.
std::span<const InputFormatInfo> InputFormats();

// The input format called name, in any letter case; null when there is none.
const InputFormatInfo* FindInputFormat(std::string_view name);

// The entry of format in InputFormats().
const InputFormatInfo& InfoOf(InputFormat format);

// The format of an input named path whose first bytes are head (as many as
// a first read gives; empty when unknown): a name ending in .ewts or .wylie
// (any letter case) is EWTS; a head of valid UTF-8 (a sequence cut at its
// end aside) that holds a Tibetan code point is Unicode; anything else ACIP.
InputFormat DetectInputFormat(std::string_view path, std::string_view head);

// The bytes DetectInputFormat looks at, at most.
inline constexpr std::size_t kDetectionBytes = 64 * 1024;

#endif  // ACIP_API_FORMAT_H_
