// Byte sources of the API: memory, files and descriptors.
#ifndef ACIP_API_SOURCE_H_
#define ACIP_API_SOURCE_H_

#include "toolkit/Source.h"

#endif  // ACIP_API_SOURCE_H_
