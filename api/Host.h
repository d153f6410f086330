// The one host interface of every conversion.
#ifndef ACIP_API_HOST_H_
#define ACIP_API_HOST_H_

#include "stream/Host.h"

#endif  // ACIP_API_HOST_H_
