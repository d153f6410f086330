// Warnings' bytes and fonts as hosts show them.
#include "api/Display.h"

#include "toolkit/Escape.h"
#include "unicode/Diagnostics.h"
#include "unicode/RtfWriter.h"

std::string ShownText(std::string_view bytes) {
  std::string shown;
  AppendEscaped(bytes.substr(0, kMaxShown), &shown);
  if (bytes.size() > kMaxShown) shown += "...";
  return shown;
}

std::string_view UnicodeTibetanFont() { return RtfWriter::kTibetanFont; }
