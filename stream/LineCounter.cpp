// Counting lines up to an offset, one buffered pass over the file.
#include "stream/LineCounter.h"

#include <utility>

LineCounter::LineCounter(std::string fileName) : fileName(std::move(fileName)) {}

LineCounter::LineCounter(const Source* source) : source(source) {}

LinePosition LineCounter::Locate(std::int64_t offset) {
  if (file == nullptr || offset < position) {
    if (source != nullptr) {
      file.reset();
      again = source->ReadAgain();
      if (again == nullptr) return {0, 0};
      file = std::make_unique<TFileStream>(*again);
    } else {
      file = std::make_unique<TFileStream>(fileName, kFmOpenReadShared);
    }
    position = 0;
    line = 1;
    lineStart = 0;
    afterCr = false;
  }
  unsigned char c;
  while (position < offset && file->ReadByte(&c)) {
    ++position;
    if (c == '\n') {
      if (!afterCr) ++line;  // the CR before it has ended the line
      lineStart = position;
    } else if (c == '\r') {
      ++line;
      lineStart = position;
    }
    afterCr = c == '\r';
  }
  return {line, offset - lineStart + 1};
}
