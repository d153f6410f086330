// Which output format a run writes: by the name --to gives, or by the
// extension of the -o name.
#ifndef ACIP_CLI_FORMATCHOICE_H_
#define ACIP_CLI_FORMATCHOICE_H_

#include <string>
#include <string_view>

#include "cli/Options.h"

// The format name stands for, in any letter case: a format's own name or one
// of the short names users type ("txt", "htm", "rtf" for ltibetan-rtf).
// nullptr when name is none of them.
const FormatInfo* FormatByName(std::string_view name);

// The format whose extension path ends in, in any letter case, the longest
// such extension first (".unicode.rtf" before ".rtf"); ".htm" is HTML.
// nullptr when path ends in none.
const FormatInfo* FormatByOutputName(std::string_view path);

// "txt for text, htm for html, ...": the short names, for --help.
std::string FormatAliasesText();

// "ltibetan-rtf, text, ...": every format's own name, for messages.
std::string KnownFormatNames();

#endif  // ACIP_CLI_FORMATCHOICE_H_
