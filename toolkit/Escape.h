// Bytes as messages show them: printable ASCII as it is, any other byte in
// hexadecimal.
#ifndef ACIP_TOOLKIT_ESCAPE_H_
#define ACIP_TOOLKIT_ESCAPE_H_

#include <string>
#include <string_view>

// Appends bytes to *out with printable ASCII (0x20 to 0x7E) as it is and
// every other byte as \xHH, in capitals: "KA\x09" for KA and a tab.
void AppendEscaped(std::string_view bytes, std::string* out);

// bytes as AppendEscaped writes them.
std::string Escaped(std::string_view bytes);

// c as "0xHH", in capitals.
std::string HexByte(unsigned char c);

#endif  // ACIP_TOOLKIT_ESCAPE_H_
