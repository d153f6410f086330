// The RTF fonts of the document and the groups that select them.
#ifndef ACIP_CONVERT_FONTS_H_
#define ACIP_CONVERT_FONTS_H_

#include <string_view>

inline constexpr int kFontGeneva = 3;
inline constexpr int kFontLTibetan = 42;
inline constexpr int kFontLMantra = 44;
inline constexpr int kFontLTibetanExtension = 46;

// The group that closes the current font group and opens one for font, at the
// small or the large size, e.g. "}{\f42\fs48 ". REQUIRES: font is one of the four.
std::string_view FontGroup(int font, bool small);

// The document header, three strings written one after another.
inline constexpr std::string_view kHeader[] = {
    "{\\rtf1\\mac {\\fonttbl {\\f3\\fnil Geneva;}",
    "{\\f44\\fnil LMantra;}{\\f46\\fnil LTibetanExtension;}",
    "{\\f42\\fnil LTibetan;}}{\\f42\\fs48 ",
};

// The document trailer.
inline constexpr std::string_view kTrailer = "}\\par }}";

#endif  // ACIP_CONVERT_FONTS_H_
