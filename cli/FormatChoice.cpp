// The format names for --help and for messages.
#include "cli/FormatChoice.h"

#include "api/Format.h"

std::string FormatAliasesText() {
  std::string text;
  for (const FormatAlias& a : kFormatAliases) {
    if (FindFormat(a.name) == nullptr) continue;
    text += (text.empty() ? "" : ", ") + std::string(a.alias) + " for " + std::string(a.name);
  }
  return text;
}

std::string KnownFormatNames() {
  std::string known;
  for (const FormatInfo& f : kFormats) known += (known.empty() ? "" : ", ") + std::string(f.name);
  return known;
}
