// How hosts show what a conversion reports and writes: a warning's input
// bytes, and the fonts the documents set Tibetan in.
#ifndef ACIP_API_DISPLAY_H_
#define ACIP_API_DISPLAY_H_

#include <string>
#include <string_view>

// bytes as a warning shows them: printable ASCII as it is, every other byte
// as \xNN, and at most the first 40 bytes of it (then "...").
std::string ShownText(std::string_view bytes);

// The family of the Unicode RTF's Tibetan text ("Tibetan Machine Uni").
std::string_view UnicodeTibetanFont();

// The font families the glyph RTF names for its Tibetan, the main one first.
inline constexpr const char* kGlyphFontFamilies[] = {"LTibetan", "LTibetanExtension", "LMantra"};

#endif  // ACIP_API_DISPLAY_H_
