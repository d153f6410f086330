// Block reads and the progress texts.
#include "unicode/InputBuffer.h"

void InputBuffer::ShowProgress() {
  owed = false;
  // Every byte before the block in hand is taken.
  for (; nextReport <= blockStart; nextReport += kProgressStep) {
    reporter->ShowStatus("Convert input file: " + std::to_string(nextReport) +
                         " characters converted.");
  }
  if (ended && !endShown) {
    endShown = true;
    reporter->ShowStatus("Converted input file: " + std::to_string(blockStart) + " characters");
  }
}

bool InputBuffer::Refill() {
  if (ended) return false;
  const std::int64_t taken = OffsetOf(end);
  const std::int64_t n = file->Read(block, kBlock);
  blockStart = taken;
  next = block;
  end = block + n;
  ended = n <= 0;
  owed = ended || nextReport <= blockStart;
  return !ended;
}
