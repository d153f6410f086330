// The one warning type of every conversion.
#ifndef ACIP_API_WARNING_H_
#define ACIP_API_WARNING_H_

#include <string_view>

#include "stream/Warning.h"

// The what of a glyph-format warning: a cluster that no table holds, whose
// text (the cluster and the vowels after it) the document writes as Latin.
inline constexpr std::string_view kNoTableWhat = "cluster in no table";

#endif  // ACIP_API_WARNING_H_
