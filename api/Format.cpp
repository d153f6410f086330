// The table of formats.
#include "api/Format.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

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

std::span<const InputFormatInfo> InputFormats() { return kInputFormats; }

const InputFormatInfo* FindInputFormat(std::string_view name) {
  for (const InputFormatInfo& f : kInputFormats) {
    if (SameLetters(f.name, name)) return &f;
  }
  return nullptr;
}

const InputFormatInfo& InfoOf(InputFormat format) {
  for (const InputFormatInfo& f : kInputFormats) {
    if (f.format == format) return f;
  }
  return kInputFormats[0];
}

namespace {

// True when text is UTF-8 (a sequence cut by its end aside) and holds a
// code point of the Tibetan block.
bool HoldsUnicodeTibetan(std::string_view text) {
  bool tibetan = false;
  std::size_t i = 0;
  while (i < text.size()) {
    // ASCII, most of an ACIP text, eight bytes at a time.
    if (text.size() - i >= 8) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + i, 8);
      if ((word & 0x8080808080808080ull) == 0) {
        i += 8;
        continue;
      }
    }
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = b >= 0xC2 && b < 0xE0   ? 2
                               : b >= 0xE0 && b < 0xF0 ? 3
                               : b >= 0xF0 && b < 0xF5 ? 4
                                                       : 0;
    if (length == 0) return false;
    if (i + length > text.size()) break;  // cut by the end of the head
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    // U+0F00 to U+0FFF: E0 BC 80 to E0 BF BF.
    if (length == 3 && b == 0xE0 && static_cast<unsigned char>(text[i + 1]) >= 0xBC) {
      tibetan = true;
    }
    i += length;
  }
  return tibetan;
}

}  // namespace

InputFormat DetectInputFormat(std::string_view path, std::string_view head) {
  for (std::string_view extension : kEwtsInputExtensions) {
    if (EndsWith(path, extension)) return InputFormat::kEwts;
  }
  if (HoldsUnicodeTibetan(head.substr(0, kDetectionBytes))) return InputFormat::kUnicode;
  return InputFormat::kAcip;
}
