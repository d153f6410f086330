// ASCII letter case, for names matched in any letter case (formats,
// extensions): bytes past ASCII are left as they are.
#ifndef ACIP_TOOLKIT_ASCII_H_
#define ACIP_TOOLKIT_ASCII_H_

#include <string>

// c in lower case when it is an ASCII capital, else c.
inline char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// text with its ASCII capitals in lower case.
inline std::string AsciiLower(std::string text) {
  for (char& c : text) c = AsciiLower(c);
  return text;
}

#endif  // ACIP_TOOLKIT_ASCII_H_
