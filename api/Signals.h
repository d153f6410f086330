// What a host does so that a signal ending the program leaves no temporary
// output behind.
#ifndef ACIP_API_SIGNALS_H_
#define ACIP_API_SIGNALS_H_

#include <cstdio>
#include <initializer_list>
#include <string_view>

// Makes each of signals remove the temporary files of the outputs being
// written, then end the program as the signal would. Call once, early.
void RemoveTemporariesOnSignals(std::initializer_list<int> signals);

// Writes bytes to stream in one piece that none of those signals cuts, even
// when it comes on another thread: the program ends once the write is done
// (or after a second, when it blocks). Writes nothing once one is ending
// the program.
void WriteUnbroken(std::FILE* stream, std::string_view bytes);

#endif  // ACIP_API_SIGNALS_H_
