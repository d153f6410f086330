// The status texts of a conversion and their step.
#ifndef ACIP_API_PROGRESS_H_
#define ACIP_API_PROGRESS_H_

#include "stream/Progress.h"

#endif  // ACIP_API_PROGRESS_H_
