// Block reads and the progress texts.
#include "unicode/InputBuffer.h"

#include <algorithm>
#include <cstring>

#include "toolkit/Progress.h"

void InputBuffer::StartAt(std::int64_t offset) {
  blockStart = offset / kBlock * kBlock;
  next = end = read = block + (offset - blockStart);
  progressUpTo = blockStart;
  nextReport = (blockStart / kProgressStep + 1) * kProgressStep;
}

void InputBuffer::ShowProgress() {
  owed = false;
  // Every byte before the block in hand is taken.
  for (; nextReport <= progressUpTo; nextReport += kProgressStep) {
    host->ShowStatus(ProgressText(nextReport));
  }
  if (ended && !endShown) {
    endShown = true;
    host->ShowStatus(ConvertedText(progressUpTo));
  }
}

void InputBuffer::ReadUpTo(unsigned char* limit) {
  while (read < limit && !drained) {
    const std::int64_t got = source->Read(read, limit - read);
    if (got <= 0) {
      drained = true;
    } else {
      read += got;
    }
  }
  // Only the slack past the bytes read is cleared: a new buffer costs no
  // more than the input it reads.
  std::memset(read, 0, kSlack);
}

std::size_t InputBuffer::Ahead(std::size_t n) {
  // Read past the block in hand, which keeps its place: the blocks, and so
  // the progress texts, do not depend on how far the reader looked ahead.
  // As far as there is room, not just n: a look-ahead at each bracket would
  // otherwise read the few bytes the reader passed since the last one.
  if (static_cast<std::size_t>(read - next) < n) ReadUpTo(block + kBlock + kMostAhead);
  return static_cast<std::size_t>(read - next);
}

bool InputBuffer::Refill() {
  if (ended) return false;
  if (end == block + kBlock) {
    // The next block; bytes read ahead move with it.
    const auto kept = static_cast<std::size_t>(read - end);
    std::memmove(block, end, kept);
    blockStart += kBlock;
    read = block + kept;
    next = block;
  }
  ReadUpTo(block + kBlock);
  end = std::min(read, block + kBlock);
  ended = next == end;
  const bool inputEnded = ended && !partial;
  progressUpTo = inputEnded ? OffsetOf(end) : blockStart;
  owed = inputEnded || nextReport <= progressUpTo;
  return !ended;
}

std::unique_ptr<Source> InputBuffer::ReadAgainFrom(std::int64_t offset) const {
  if (!source->CanReadAgain()) return nullptr;
  std::unique_ptr<Source> again = source->ReadAgain();
  if (again) again->Seek(offset);
  return again;
}
