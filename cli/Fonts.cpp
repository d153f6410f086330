// Asking fontconfig for the glyph fonts.
#include "cli/Fonts.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <cstring>

namespace {

bool FamilyInstalled(FcConfig* config, const char* family) {
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  bool found = false;
  if (pattern != nullptr && objects != nullptr &&
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family))) {
    // Listing matches the family by name alone; a match would always find
    // some fallback.
    FcFontSet* fonts = FcFontList(config, pattern, objects);
    found = fonts != nullptr && fonts->nfont > 0;
    if (fonts != nullptr) FcFontSetDestroy(fonts);
  }
  if (objects != nullptr) FcObjectSetDestroy(objects);
  if (pattern != nullptr) FcPatternDestroy(pattern);
  return found;
}

}  // namespace

std::vector<std::string> MissingGlyphFonts() {
  std::vector<std::string> missing;
  const char* answer = std::getenv("ACIP_LTIBETAN_FONTS");
  if (answer != nullptr && std::strcmp(answer, "installed") == 0) return missing;
  const bool allMissing = answer != nullptr && std::strcmp(answer, "missing") == 0;
  FcConfig* config = allMissing ? nullptr : FcInitLoadConfigAndFonts();
  if (!allMissing && config == nullptr) return missing;
  for (const char* family : kGlyphFontFamilies) {
    if (allMissing || !FamilyInstalled(config, family)) missing.emplace_back(family);
  }
  if (config != nullptr) FcConfigDestroy(config);
  return missing;
}

std::string MissingFontsNotice(const std::vector<std::string>& missing) {
  std::string families;
  for (std::size_t i = 0; i < missing.size(); ++i) {
    families += (i == 0 ? "" : i + 1 == missing.size() ? " and " : ", ") + missing[i];
  }
  return "acip2rtf: note: the font" + std::string(missing.size() == 1 ? " " : "s ") + families +
         (missing.size() == 1 ? " is" : " are") +
         " not installed here, so the RTF shows Latin letters in their place; "
         "-t unicode-rtf, html or text write Unicode Tibetan";
}
