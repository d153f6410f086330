// Signals that end the program.
#include "api/Signals.h"

#include "toolkit/TFileStream.h"

void RemoveTemporariesOnSignals(std::initializer_list<int> signals) {
  TFileStream::RemoveTemporariesOnSignals(signals);
}

void WriteUnbroken(std::FILE* stream, std::string_view bytes) {
  TFileStream::WriteUnbroken(stream, bytes.data(), bytes.size());
}
