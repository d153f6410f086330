// Signals that end the program.
#include "api/Signals.h"

#include "toolkit/TFileStream.h"

void RemoveTemporariesOnSignals(std::initializer_list<int> signals) {
  TFileStream::RemoveTemporariesOnSignals(signals);
}
