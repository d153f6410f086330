// The file names of ACIP texts, for every host.
#ifndef ACIP_API_ACIPFILES_H_
#define ACIP_API_ACIPFILES_H_

#include <string_view>

// The extensions of ACIP texts, lower case, with the dot: the window's file
// dialog shows these files, and a folder given to acip2rtf contributes them
// unless --ext says otherwise.
inline constexpr std::string_view kAcipExtensions[] = {".acp", ".act", ".ace", ".inc"};

#endif  // ACIP_API_ACIPFILES_H_
