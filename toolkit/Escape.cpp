// The one hexadecimal form of bytes in messages.
#include "toolkit/Escape.h"

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

}  // namespace

void AppendEscaped(std::string_view bytes, std::string* out) {
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c < 0x7F) {
      *out += ch;
    } else {
      const char escape[] = {'\\', 'x', kHex[c >> 4], kHex[c & 0xF]};
      out->append(escape, sizeof escape);
    }
  }
}

std::string Escaped(std::string_view bytes) {
  std::string out;
  AppendEscaped(bytes, &out);
  return out;
}

std::string HexByte(unsigned char c) { return {'0', 'x', kHex[c >> 4], kHex[c & 0xF]}; }
