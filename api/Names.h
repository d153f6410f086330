// File names as messages of the API and its hosts show them: as they are, or
// quoted for a shell when they hold bytes a terminal would act on.
#ifndef ACIP_API_NAMES_H_
#define ACIP_API_NAMES_H_

#include "toolkit/Escape.h"

#endif  // ACIP_API_NAMES_H_
