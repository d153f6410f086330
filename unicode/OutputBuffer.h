// The block buffer every Unicode writer fills before its bytes go to the
// output sink, and the thread that writes full blocks.
#ifndef ACIP_UNICODE_OUTPUTBUFFER_H_
#define ACIP_UNICODE_OUTPUTBUFFER_H_

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

#include "toolkit/Sink.h"

// Collects output bytes and hands them to the sink in blocks. Once a block
// is full the sink is written by a thread of its own, so that the system's
// copy of a large document overlaps the conversion: one block is filled while
// the one before is written. The first block starts small and grows to the
// full size as it fills, so a short document costs no more than its bytes.
class OutputBuffer {
 public:
  // *sink must outlive the buffer.
  explicit OutputBuffer(Sink* sink);
  // Stops the writing thread; bytes not flushed yet are dropped.
  ~OutputBuffer();

  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  void Append(std::string_view bytes) {
    const std::size_t n = bytes.size();
    if (n <= kShort && static_cast<std::size_t>(blockEnd - cursor) >= kShort) {
      // Most pieces are a syllable or a mark: copied as two overlapping
      // words, not by a call.
      char* to = cursor;
      const char* from = bytes.data();
      if (n >= 16) {
        for (std::size_t i = 0; i + 16 < n; i += 16) std::memcpy(to + i, from + i, 16);
        std::memcpy(to + n - 16, from + n - 16, 16);
      } else if (n >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
      } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
      } else if (n > 0) {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
      }
      cursor += n;
      return;
    }
    AppendLong(bytes);
  }

  // As Append, for bytes with kPadding more bytes readable past their end.
  void AppendPadded(std::string_view bytes) {
    const std::size_t n = bytes.size();
    if (cursor <= paddedEnd) {
      // One fixed-size copy, whatever the length: no branch to mispredict
      // among the lengths of syllables, nearly all of which take the first.
      if (n <= kPadding / 2) {
        std::memcpy(cursor, bytes.data(), kPadding / 2);
        cursor += n;
        return;
      }
      if (n <= kPadding) {
        std::memcpy(cursor, bytes.data(), kPadding);
        cursor += n;
        return;
      }
    }
    Append(bytes);
  }
  static constexpr std::size_t kPadding = 64;

  void Append(char c) {
    if (cursor == blockEnd) MakeRoom();
    *cursor++ = c;
  }

  // Full blocks go to the sink from the thread that appends, as it fills
  // them: for a sink that only collects them. REQUIRES: nothing handed off yet.
  void WriteOnCallingThread() { alone = true; }

  // The bytes appended so far, in all.
  std::int64_t Appended() const { return handedOff + (cursor - data); }

  // The last bytes appended that the buffer still holds: every byte since
  // the last Flush, or at least the last kTailKept, wherever the blocks were
  // handed off (so what a writer takes back does not depend on them).
  std::string_view Tail() const { return std::string_view(data, Used()); }
  static constexpr std::size_t kTailKept = 4096;

  // Takes back the last n bytes appended. REQUIRES: n <= Tail().size().
  void DropTail(std::size_t n) { cursor -= n; }

  // The last kLastBytes bytes appended (fewer only when fewer were), also
  // right after a hand-off; valid until the next call that changes the buffer.
  std::string_view LastBytes() {
    const std::size_t used = Used();
    if (used >= kLastBytes || keptLength == 0)
      return Tail().substr(used - std::min(used, kLastBytes));
    return JoinedLastBytes();
  }
  static constexpr std::size_t kLastBytes = 16;

  // Hands every byte collected to the sink (which may still buffer it) and
  // returns once the sink has them. Throws what the sink threw, for this or
  // an earlier block (EWriteError).
  void Flush();

 private:
  // 1 MiB: a few hundred hand-offs for the largest documents.
  static constexpr std::size_t kSize = 1024 * 1024;
  // The first block at first; it doubles as it fills, up to kSize.
  static constexpr std::size_t kFirstSize = 4 * 1024;
  static constexpr std::size_t kShort = 64;

  void AppendLong(std::string_view bytes);
  // Room for at least one more byte: the first block grown while it is
  // smaller than kSize, else the block handed off.
  void MakeRoom();
  // Keeps the last bytes of the block in hand before it goes.
  void KeepLastBytes();
  std::string_view JoinedLastBytes();
  // Gives the block in hand but its last keep bytes to the writing thread
  // (started on the first call) and goes on in the other block, which starts
  // with those bytes.
  void HandOff(std::size_t keep);
  // Waits until the writing thread has written what it was given; rethrows
  // its failure.
  void WaitWritten(std::unique_lock<std::mutex>& lock);
  void WriteBlocks();
  std::size_t Used() const { return static_cast<std::size_t>(cursor - data); }
  // Makes block the one being filled, of size bytes, with used bytes in it.
  void Fill(char* block, std::size_t size, std::size_t used) {
    data = block;
    cursor = block + used;
    blockEnd = block + size;
    paddedEnd = blockEnd - kPadding;
  }

  Sink* sink;
  std::int64_t handedOff = 0;  // bytes of the blocks handed to the sink
  std::unique_ptr<char[]> blocks[2];
  // The block being filled: its start, the end of the bytes appended, its
  // end, and where a padded copy stops fitting.
  char* data;
  char* cursor;
  char* blockEnd;
  char* paddedEnd;
  // The last bytes of the blocks handed off, for LastBytes.
  char kept[kLastBytes] = {};
  std::size_t keptLength = 0;
  char joined[kLastBytes] = {};

  // Shared with the writing thread, under mutex.
  std::mutex mutex;
  std::condition_variable changed;
  const char* toWrite = nullptr;  // a block given to the thread, until written
  std::size_t toWriteLength = 0;
  bool stopping = false;
  std::exception_ptr failure;
  std::thread writer;
  bool alone = false;  // true when no thread could be started
};

#endif  // ACIP_UNICODE_OUTPUTBUFFER_H_
