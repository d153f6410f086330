// The table of formats.
#include "api/Format.h"

#include <algorithm>

#include "toolkit/Ascii.h"

namespace {

// Extensions that name a format beside its own.
constexpr FormatAlias kExtensionAliases[] = {{".htm", "html"}, {".xml", "tei"}, {".tei", "tei"}};

bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return AsciiLower(x) == AsciiLower(y);
         });
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && SameLetters(text.substr(text.size() - end.size()), end);
}

const FormatInfo* OwnName(std::string_view name) {
  for (const FormatInfo& f : kFormats) {
    if (SameLetters(f.name, name)) return &f;
  }
  return nullptr;
}

}  // namespace

std::span<const FormatInfo> Formats() { return kFormats; }

const FormatInfo* FindFormat(std::string_view name) {
  if (const FormatInfo* f = OwnName(name)) return f;
  for (const FormatAlias& a : kFormatAliases) {
    if (SameLetters(a.alias, name)) return OwnName(a.name);
  }
  return nullptr;
}

const FormatInfo* FindFormatOfOutput(std::string_view path) {
  const FormatInfo* best = nullptr;
  std::size_t longest = 0;
  const auto consider = [&](std::string_view extension, const FormatInfo* format) {
    if (format != nullptr && extension.size() > longest && EndsWith(path, extension)) {
      best = format;
      longest = extension.size();
    }
  };
  for (const FormatInfo& f : kFormats) consider(f.extension, &f);
  for (const FormatAlias& a : kExtensionAliases) consider(a.alias, OwnName(a.name));
  return best;
}

const FormatInfo& InfoOf(Format format) {
  for (const FormatInfo& f : kFormats) {
    if (f.format == format) return f;
  }
  return kFormats[0];
}
