// Byte sinks of the API: memory, files and descriptors.
#ifndef ACIP_API_SINK_H_
#define ACIP_API_SINK_H_

#include "toolkit/Sink.h"

#endif  // ACIP_API_SINK_H_
