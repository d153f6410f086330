// Bytes as messages show them: printable ASCII as it is, any other byte in
// hexadecimal; file names as they are, or quoted for a shell when they hold
// bytes a terminal would act on.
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

// True when name is shown as it is: UTF-8 text without control characters.
bool IsPlainName(std::string_view name);

// name as messages show it bare (FILE:LINE:COL, "FILE -> OUT"): as it is
// when plain, else quoted as a shell reads it, each control character or
// byte that is no UTF-8 in $'...': 'a'$'\n''b.acp'.
std::string ShownName(std::string_view name);

// name as messages quote it: "name" when plain, else as ShownName quotes it.
std::string QuotedName(std::string_view name);

#endif  // ACIP_TOOLKIT_ESCAPE_H_
