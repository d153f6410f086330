// The format names for --help and for messages; the names themselves are
// matched by the API's FindFormat and FindFormatOfOutput.
#ifndef ACIP_CLI_FORMATCHOICE_H_
#define ACIP_CLI_FORMATCHOICE_H_

#include <string>

// "txt for text, htm for html, ...": the short names, for --help.
std::string FormatAliasesText();

// "ltibetan-rtf, text, ...": every format's own name, for messages.
std::string KnownFormatNames();

#endif  // ACIP_CLI_FORMATCHOICE_H_
