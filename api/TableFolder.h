// Where a conversion reads its table files from, when not told.
#ifndef ACIP_API_TABLEFOLDER_H_
#define ACIP_API_TABLEFOLDER_H_

#include <string>

#include "convert/Tables.h"

// The folder of the tables, the first of: given (with -t; "" stands for the
// current directory); environment ($ACIP_TABLES) when not empty; the
// current directory ("") when it holds any table file; installedExamples
// when not empty and it holds any; else the current directory ("").
// given and environment may be null.
std::string FindTableFolder(const std::string* given, const char* environment,
                            const std::string& installedExamples);

// FindTableFolder as acip2rtf calls it without -t: with $ACIP_TABLES and
// the installed examples.
std::string DefaultTableFolder();

// The examples folder of the installed program, "" when this program does
// not run from its installed place.
std::string InstalledExamplesFolder();

#endif  // ACIP_API_TABLEFOLDER_H_
