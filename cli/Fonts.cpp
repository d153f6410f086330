// Asking fontconfig for the glyph fonts. Fontconfig (with the libraries it
// brings) is loaded only when asked: loaded at start, it cost every run
// more than an empty conversion does.
#include "cli/Fonts.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <cstring>

#include "toolkit/SharedLibrary.h"

namespace {

// The functions of fontconfig the question takes.
struct Fontconfig {
  bool loaded = false;
  decltype(&FcInitLoadConfigAndFonts) loadConfig = nullptr;
  decltype(&FcConfigDestroy) destroyConfig = nullptr;
  decltype(&FcPatternCreate) newPattern = nullptr;
  decltype(&FcPatternAddString) addString = nullptr;
  decltype(&FcPatternDestroy) destroyPattern = nullptr;
  decltype(&FcObjectSetCreate) newObjects = nullptr;
  decltype(&FcObjectSetAdd) addObject = nullptr;
  decltype(&FcObjectSetDestroy) destroyObjects = nullptr;
  decltype(&FcFontList) list = nullptr;
  decltype(&FcFontSetDestroy) destroyFonts = nullptr;
};

// Kept loaded for the rest of the process.
Fontconfig Load() {
  Fontconfig fc;
  void* library = OpenSharedLibrary({"libfontconfig.so.1"});
  if (library == nullptr) return fc;
  fc.loaded = FindFunction(library, "FcInitLoadConfigAndFonts", &fc.loadConfig) &&
              FindFunction(library, "FcConfigDestroy", &fc.destroyConfig) &&
              FindFunction(library, "FcPatternCreate", &fc.newPattern) &&
              FindFunction(library, "FcPatternAddString", &fc.addString) &&
              FindFunction(library, "FcPatternDestroy", &fc.destroyPattern) &&
              FindFunction(library, "FcObjectSetCreate", &fc.newObjects) &&
              FindFunction(library, "FcObjectSetAdd", &fc.addObject) &&
              FindFunction(library, "FcObjectSetDestroy", &fc.destroyObjects) &&
              FindFunction(library, "FcFontList", &fc.list) &&
              FindFunction(library, "FcFontSetDestroy", &fc.destroyFonts);
  return fc;
}

bool FamilyInstalled(const Fontconfig& fc, FcConfig* config, const char* family) {
  FcPattern* pattern = fc.newPattern();
  FcObjectSet* objects = fc.newObjects();
  bool found = false;
  if (pattern != nullptr && objects != nullptr && fc.addObject(objects, FC_FAMILY) &&
      fc.addString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family))) {
    // Listing matches the family by name alone; a match would always find
    // some fallback.
    FcFontSet* fonts = fc.list(config, pattern, objects);
    found = fonts != nullptr && fonts->nfont > 0;
    if (fonts != nullptr) fc.destroyFonts(fonts);
  }
  if (objects != nullptr) fc.destroyObjects(objects);
  if (pattern != nullptr) fc.destroyPattern(pattern);
  return found;
}

}  // namespace

std::vector<std::string> MissingGlyphFonts() {
  std::vector<std::string> missing;
  const char* answer = std::getenv("ACIP_LTIBETAN_FONTS");
  if (answer != nullptr && std::strcmp(answer, "installed") == 0) return missing;
  const bool allMissing = answer != nullptr && std::strcmp(answer, "missing") == 0;
  const Fontconfig fc = allMissing ? Fontconfig{} : Load();
  // Without fontconfig nothing can be said of the fonts.
  if (!allMissing && !fc.loaded) return missing;
  FcConfig* config = allMissing ? nullptr : fc.loadConfig();
  if (!allMissing && config == nullptr) return missing;
  for (const char* family : kGlyphFontFamilies) {
    if (allMissing || !FamilyInstalled(fc, config, family)) missing.emplace_back(family);
  }
  if (config != nullptr) fc.destroyConfig(config);
  return missing;
}

std::string FontsVariableWarning() {
  const char* answer = std::getenv("ACIP_LTIBETAN_FONTS");
  if (answer == nullptr || std::strcmp(answer, "installed") == 0 ||
      std::strcmp(answer, "missing") == 0) {
    return "";
  }
  return "acip2rtf: warning: ACIP_LTIBETAN_FONTS is \"" + std::string(answer) +
         "\", neither \"installed\" nor \"missing\"; fontconfig is asked";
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
