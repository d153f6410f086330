// A whole run of acip2rtf: the files the options name, one or many.
#ifndef ACIP_CLI_RUN_H_
#define ACIP_CLI_RUN_H_

#include "cli/Console.h"
#include "cli/Options.h"

// Converts every input of options, reporting to *console. Returns the exit
// status: 0 when all were converted, 1 when any failed or an output was
// refused, 2 when two inputs would have the same output.
// REQUIRES: options.action is kConvert.
int RunConversions(const Options& options, Console& console);

#endif  // ACIP_CLI_RUN_H_
