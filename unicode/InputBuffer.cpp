// Block reads and the progress texts.
#include "unicode/InputBuffer.h"

#include <cstring>

#include "stream/Progress.h"

void InputBuffer::ShowProgress() {
  owed = false;
  // Every byte before the block in hand is taken.
  for (; nextReport <= blockStart; nextReport += kProgressStep) {
    reporter->ShowStatus(ProgressText(nextReport));
  }
  if (ended && !endShown) {
    endShown = true;
    reporter->ShowStatus(ConvertedText(blockStart));
  }
}

std::size_t InputBuffer::Ahead(std::size_t n) {
  while (static_cast<std::size_t>(end - next) < n && !ended && !drained) {
    const std::int64_t kept = end - next;
    if (next != block) {
      // The bytes before next are taken: the block starts at next now.
      blockStart = OffsetOf(next);
      std::memmove(block, next, static_cast<std::size_t>(kept));
      next = block;
      end = block + kept;
      owed = owed || nextReport <= blockStart;
    }
    const std::int64_t got = source->Read(block + kept, kBlock - kept);
    if (got <= 0) drained = true;
    if (got > 0) end += got;
  }
  ClearSlack();
  return static_cast<std::size_t>(end - next);
}

bool InputBuffer::Refill() {
  if (ended) return false;
  const std::int64_t taken = OffsetOf(end);
  const std::int64_t n = drained ? 0 : source->Read(block, kBlock);
  blockStart = taken;
  next = block;
  end = block + n;
  ClearSlack();
  ended = n <= 0;
  owed = ended || nextReport <= blockStart;
  return !ended;
}
