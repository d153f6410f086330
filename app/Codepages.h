// The two 8-bit character sets the panes read: Mac Roman (documents that say
// \mac) and Windows-1252 (everything else).
#ifndef ACIP_APP_CODEPAGES_H_
#define ACIP_APP_CODEPAGES_H_

#include <string>
#include <string_view>

// Returns the UTF-16 code unit of byte c in Mac Roman. Bytes 0-127 are ASCII.
char16_t MacRomanToUnicode(unsigned char c);

// Returns the UTF-16 code unit of byte c in Windows-1252. Bytes 0-127 are
// ASCII; the five bytes the code page leaves undefined map to U+0081,
// U+008D, U+008F, U+0090 and U+009D.
char16_t Windows1252ToUnicode(unsigned char c);

// Decodes bytes as Windows-1252, one code unit per byte.
std::u16string DecodeWindows1252(std::string_view bytes);

#endif  // ACIP_APP_CODEPAGES_H_
