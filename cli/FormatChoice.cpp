// Format names and extensions, matched without regard to letter case.
#include "cli/FormatChoice.h"

#include <algorithm>

namespace {

// Other names for a format, as users type them; an alias of a format this
// build lacks is no name at all.
struct Alias {
  std::string_view alias;
  std::string_view name;
};

constexpr Alias kNameAliases[] = {
    {"txt", "text"}, {"htm", "html"}, {"rtf", "ltibetan-rtf"}, {"xml", "tei"}};

constexpr Alias kExtensionAliases[] = {{".htm", "html"}, {".xml", "tei"}};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Lower(x) == Lower(y); });
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && SameLetters(text.substr(text.size() - end.size()), end);
}

const FormatInfo* OwnName(std::string_view name) {
  for (const auto& f : kFormats) {
    if (SameLetters(f.name, name)) return &f;
  }
  return nullptr;
}

}  // namespace

const FormatInfo* FormatByName(std::string_view name) {
  if (const FormatInfo* f = OwnName(name)) return f;
  for (const auto& a : kNameAliases) {
    if (SameLetters(a.alias, name)) return OwnName(a.name);
  }
  return nullptr;
}

const FormatInfo* FormatByOutputName(std::string_view path) {
  const FormatInfo* best = nullptr;
  std::size_t longest = 0;
  const auto consider = [&](std::string_view extension, const FormatInfo* format) {
    if (format != nullptr && extension.size() > longest && EndsWith(path, extension)) {
      best = format;
      longest = extension.size();
    }
  };
  for (const auto& f : kFormats) consider(f.extension, &f);
  for (const auto& a : kExtensionAliases) consider(a.alias, OwnName(a.name));
  return best;
}

std::string FormatAliasesText() {
  std::string text;
  for (const auto& a : kNameAliases) {
    if (OwnName(a.name) == nullptr) continue;
    text += (text.empty() ? "" : ", ") + std::string(a.alias) + " for " + std::string(a.name);
  }
  return text;
}

std::string KnownFormatNames() {
  std::string known;
  for (const auto& f : kFormats) known += (known.empty() ? "" : ", ") + std::string(f.name);
  return known;
}
