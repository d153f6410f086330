// The output formats, one table for every host: the command line's --to and
// --help, the window's format list and the Python module's to= read it.
#ifndef ACIP_API_FORMAT_H_
#define ACIP_API_FORMAT_H_

#include <span>
#include <string_view>

enum class Format { kLTibetanRtf, kText, kUnicodeRtf, kHtml, kTei, kEwts };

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

#endif  // ACIP_API_FORMAT_H_
