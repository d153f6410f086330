// The output blocks and their writing thread.
#include "unicode/OutputBuffer.h"

#include <system_error>
#include <utility>

namespace {

// The first block of the last buffer a thread let go, for its next one: a
// thread that writes document after document (a batch, a Python caller's
// calls) grows its first block and has the system map it once, not for
// each. The blocks are handed off where they would be from a new block.
// A buffer let go while the thread ends (one held by another of its
// thread_local objects) may find the spare gone: the flag, which has
// nothing to destroy, says so.
thread_local bool spareGone = false;
struct SpareBlock {
  ~SpareBlock() { spareGone = true; }
  std::unique_ptr<char[]> block;
  std::size_t size = 0;
};
thread_local SpareBlock spare;

}  // namespace

OutputBuffer::OutputBuffer(Sink* sink) : sink(sink) {
  // The second block only once the first is handed off: most documents
  // never need it.
  if (!spareGone && spare.block) {
    blocks[0] = std::move(spare.block);
    Fill(blocks[0].get(), std::exchange(spare.size, 0), 0);
    return;
  }
  blocks[0] = std::make_unique_for_overwrite<char[]>(kFirstSize);
  Fill(blocks[0].get(), kFirstSize, 0);
}

OutputBuffer::~OutputBuffer() {
  if (writer.joinable()) {
    {
      const std::lock_guard<std::mutex> lock(mutex);
      stopping = true;
    }
    changed.notify_all();
    writer.join();
  }
  // Once the first block is handed off, both blocks are full-sized.
  const std::size_t size = blocks[1] ? kSize : static_cast<std::size_t>(blockEnd - data);
  if (!spareGone && size > spare.size) {
    spare.block = std::move(blocks[0]);
    spare.size = size;
  }
}

void OutputBuffer::AppendLong(std::string_view bytes) {
  while (bytes.size() > static_cast<std::size_t>(blockEnd - cursor)) {
    if (blockEnd - data < static_cast<std::ptrdiff_t>(kSize)) {
      MakeRoom();
      continue;
    }
    const auto n = static_cast<std::size_t>(blockEnd - cursor);
    std::memcpy(cursor, bytes.data(), n);
    cursor += n;
    bytes.remove_prefix(n);
    HandOff(kTailKept);
  }
  std::memcpy(cursor, bytes.data(), bytes.size());
  cursor += bytes.size();
}

void OutputBuffer::MakeRoom() {
  const auto capacity = static_cast<std::size_t>(blockEnd - data);
  if (capacity == kSize) {
    HandOff(kTailKept);
    return;
  }
  // Only the first block grows, before any hand-off: it is the one in hand.
  const std::size_t grownSize = std::min(2 * capacity, kSize);
  const std::size_t used = Used();
  auto grown = std::make_unique_for_overwrite<char[]>(grownSize);
  std::memcpy(grown.get(), data, used);
  blocks[0] = std::move(grown);
  Fill(blocks[0].get(), grownSize, used);
}

void OutputBuffer::WaitWritten(std::unique_lock<std::mutex>& lock) {
  changed.wait(lock, [this] { return toWrite == nullptr; });
  if (failure) std::rethrow_exception(failure);
}

void OutputBuffer::KeepLastBytes() {
  const std::string_view last = LastBytes();
  std::memmove(kept, last.data(), last.size());
  keptLength = last.size();
}

std::string_view OutputBuffer::JoinedLastBytes() {
  const std::size_t used = Used();
  const std::size_t fromKept = std::min(keptLength, kLastBytes - used);
  std::memcpy(joined, kept + keptLength - fromKept, fromKept);
  std::memcpy(joined + fromKept, data, used);
  return std::string_view(joined, fromKept + used);
}

void OutputBuffer::HandOff(std::size_t keep) {
  KeepLastBytes();
  if (!writer.joinable() && !alone) {
    try {
      writer = std::thread(&OutputBuffer::WriteBlocks, this);
    } catch (const std::system_error&) {
      alone = true;  // no thread to be had: the sink is written here
    }
  }
  const std::size_t used = Used();
  keep = std::min(keep, used);
  const std::size_t given = used - keep;
  handedOff += static_cast<std::int64_t>(given);
  if (alone) {
    sink->Append(data, static_cast<std::int64_t>(given));
    std::memmove(data, data + given, keep);
    cursor = data + keep;
    return;
  }
  {
    std::unique_lock<std::mutex> lock(mutex);
    WaitWritten(lock);
    toWrite = data;
    toWriteLength = given;
  }
  changed.notify_all();
  if (!blocks[1]) blocks[1] = std::make_unique_for_overwrite<char[]>(kSize);
  char* next = data == blocks[0].get() ? blocks[1].get() : blocks[0].get();
  // The writing thread only reads the bytes before these.
  std::memcpy(next, data + given, keep);
  Fill(next, kSize, keep);
}

void OutputBuffer::Flush() {
  if (!writer.joinable()) {
    // A small document: no thread for it.
    KeepLastBytes();
    const std::size_t used = Used();
    if (used > 0) sink->Append(data, static_cast<std::int64_t>(used));
    handedOff += static_cast<std::int64_t>(used);
    cursor = data;
    return;
  }
  if (Used() > 0) HandOff(0);
  std::unique_lock<std::mutex> lock(mutex);
  WaitWritten(lock);
}

void OutputBuffer::WriteBlocks() {
  std::unique_lock<std::mutex> lock(mutex);
  for (;;) {
    changed.wait(lock, [this] { return toWrite != nullptr || stopping; });
    if (stopping) return;
    const char* bytes = toWrite;
    const std::size_t length = toWriteLength;
    const bool failed = failure != nullptr;
    lock.unlock();
    std::exception_ptr error;
    try {
      if (!failed) sink->Append(bytes, static_cast<std::int64_t>(length));
    } catch (...) {
      error = std::current_exception();
    }
    lock.lock();
    if (error) failure = std::move(error);
    toWrite = nullptr;
    changed.notify_all();
  }
}
