// Warnings in input order.
#include "unicode/Diagnostics.h"

#include <utility>

void Diagnostics::Add(InputWarning warning) {
  // Nearly always the latest: a late one (an unclosed passage, found at the
  // end of its block) goes back to its place.
  auto at = held.end();
  while (at != held.begin() && (at - 1)->offset > warning.offset) --at;
  held.insert(at, std::move(warning));
}

void Diagnostics::Release() {
  for (const InputWarning& w : held) host->Warn(w);
  held.clear();
}

std::string ShownText(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i == kMaxShown) {
      shown += "...";
      break;
    }
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x20 && c < 0x7F) {
      shown += static_cast<char>(c);
    } else {
      shown += "\\x";
      shown += kHex[c >> 4];
      shown += kHex[c & 0xF];
    }
  }
  return shown;
}
