// Whether the fonts the glyph RTF is set in are installed on this machine.
#ifndef ACIP_CLI_FONTS_H_
#define ACIP_CLI_FONTS_H_

#include <string>
#include <vector>

#include "api/Display.h"


// The families of kGlyphFontFamilies that fontconfig does not know, in
// their order; none when it cannot be asked. $ACIP_LTIBETAN_FONTS, when
// "installed" or "missing", answers instead (for documents read on another
// machine, and for tests).
std::vector<std::string> MissingGlyphFonts();

// The warning of a value of $ACIP_LTIBETAN_FONTS that is neither of those
// MissingGlyphFonts knows; "" when it is one of them or not set.
std::string FontsVariableWarning();

// The line that says the glyph RTF will show Latin letters for want of the
// families missing, and which formats write Unicode Tibetan.
// REQUIRES: missing is not empty.
std::string MissingFontsNotice(const std::vector<std::string>& missing);

#endif  // ACIP_CLI_FONTS_H_
