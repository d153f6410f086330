// Table keys and lookups: a cluster's bytes as signed decimals, each ended by '+'.
#ifndef ACIP_CONVERT_TABLES_H_
#define ACIP_CONVERT_TABLES_H_

#include <string>
#include <string_view>

#include "toolkit/TStringList.h"

// The key of text: each byte as a signed 8-bit decimal followed by "+",
// e.g. "KHY" gives "75+72+89+" and the byte 0xE9 gives "-23+".
std::string EncodeKey(std::string_view text);

// REQUIRES: table sorted. The value of the entry whose key is EncodeKey(text)
// (of several, the one loaded last), or nullptr. The pointer is valid until
// the table changes.
const std::string* Lookup(std::string_view text, const TStringList& table);

#endif  // ACIP_CONVERT_TABLES_H_
