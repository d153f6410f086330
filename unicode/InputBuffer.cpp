// Block reads and the progress texts.
#include "unicode/InputBuffer.h"

void InputBuffer::ShowProgress(std::int64_t taken) {
  for (; nextReport <= taken; nextReport += kProgressStep) {
    reporter->ShowStatus("Convert input file: " + std::to_string(nextReport) +
                         " characters converted.");
  }
}

bool InputBuffer::Refill() {
  if (ended) return false;
  const std::int64_t taken = OffsetOf(end);
  ShowProgress(taken);
  const std::int64_t n = file->Read(block, kBlock);
  blockStart = taken;
  next = block;
  end = block + n;
  if (n > 0) return true;
  ended = true;
  reporter->ShowStatus("Converted input file: " + std::to_string(taken) + " characters");
  return false;
}
