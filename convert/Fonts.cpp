// Font-switch groups by font and size.
#include "convert/Fonts.h"

// Each string closes one group and opens another, so the nesting depth stays as kHeader left it.
std::string_view FontGroup(int font, bool small) {
  switch (font) {
    case kFontGeneva:
      // \fs counts half-points: 10 or 12 points here, 18 or 24 below.
      return small ? "}{\\f3\\fs20 " : "}{\\f3\\fs24 ";
    case kFontLMantra:
      return small ? "}{\\f44\\fs36 " : "}{\\f44\\fs48 ";
    case kFontLTibetanExtension:
      return small ? "}{\\f46\\fs36 " : "}{\\f46\\fs48 ";
    default:
      return small ? "}{\\f42\\fs36 " : "}{\\f42\\fs48 ";
  }
}
