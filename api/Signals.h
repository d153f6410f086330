// What a host does so that a signal ending the program leaves no temporary
// output behind.
#ifndef ACIP_API_SIGNALS_H_
#define ACIP_API_SIGNALS_H_

#include <initializer_list>

// Makes each of signals remove the temporary files of the outputs being
// written, then end the program as the signal would. Call once, early.
void RemoveTemporariesOnSignals(std::initializer_list<int> signals);

#endif  // ACIP_API_SIGNALS_H_
