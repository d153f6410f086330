// The one hexadecimal form of bytes in messages, and the one quoting of file
// names.
#include "toolkit/Escape.h"

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// The length of the UTF-8 character of a printable code point at the start
// of bytes; 0 when it is a control character or no UTF-8.
std::size_t PrintableLength(std::string_view bytes) {
  const auto c = static_cast<unsigned char>(bytes[0]);
  if (c < 0x80) return c >= 0x20 && c < 0x7F ? 1 : 0;
  std::size_t length;
  char32_t code;
  char32_t least;
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2, code = c & 0x1F, least = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3, code = c & 0x0F, least = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4, code = c & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (bytes.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(bytes[i]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  const bool c1Control = code >= 0x80 && code < 0xA0;
  const bool surrogate = code >= 0xD800 && code < 0xE000;
  if (code < least || code > 0x10FFFF || c1Control || surrogate) return 0;
  return length;
}

// c inside $'...', as a shell reads it back.
void AppendShellEscape(unsigned char c, std::string* out) {
  switch (c) {
    case '\0':
      *out += "\\0";
      return;
    case '\a':
      *out += "\\a";
      return;
    case '\b':
      *out += "\\b";
      return;
    case '\t':
      *out += "\\t";
      return;
    case '\n':
      *out += "\\n";
      return;
    case '\v':
      *out += "\\v";
      return;
    case '\f':
      *out += "\\f";
      return;
    case '\r':
      *out += "\\r";
      return;
    default:
      break;
  }
  const char octal[] = {'\\', static_cast<char>('0' + (c >> 6)),
                        static_cast<char>('0' + ((c >> 3) & 7)), static_cast<char>('0' + (c & 7))};
  out->append(octal, sizeof octal);
}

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

bool IsPlainName(std::string_view name) {
  while (!name.empty()) {
    const std::size_t length = PrintableLength(name);
    if (length == 0) return false;
    name.remove_prefix(length);
  }
  return true;
}

std::string ShownName(std::string_view name) {
  if (IsPlainName(name)) return std::string(name);
  // As GNU tools quote names: printable runs in '...', the rest in $'...'.
  std::string out = "'";
  bool escaping = false;
  while (!name.empty()) {
    const std::size_t length = PrintableLength(name);
    if (length == 0) {
      if (!escaping) out += "'$'";
      escaping = true;
      AppendShellEscape(static_cast<unsigned char>(name[0]), &out);
      name.remove_prefix(1);
      continue;
    }
    if (escaping) out += "''";
    escaping = false;
    if (name[0] == '\'') {
      out += "'\\''";
    } else {
      out.append(name.substr(0, length));
    }
    name.remove_prefix(length);
  }
  out += '\'';
  return out;
}

std::string QuotedName(std::string_view name) {
  if (IsPlainName(name)) {
    std::string quoted = "\"";
    quoted.append(name);
    quoted += '"';
    return quoted;
  }
  return ShownName(name);
}
