// The input of a Unicode run, read in blocks: the reader scans the block in
// hand byte by byte, and shows the progress texts of the glyph engine (every
// 2000 bytes, and the count at the end) once it has given the warnings of
// the bytes they count.
#ifndef ACIP_UNICODE_INPUTBUFFER_H_
#define ACIP_UNICODE_INPUTBUFFER_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "stream/Progress.h"
#include "stream/StatusReporter.h"
#include "toolkit/Source.h"

class InputBuffer {
 public:
  // *source and *reporter must outlive the buffer.
  InputBuffer(Source* source, StatusReporter* reporter) : source(source), reporter(reporter) {}

  InputBuffer(const InputBuffer&) = delete;
  InputBuffer& operator=(const InputBuffer&) = delete;

  // The bytes in hand are [next, end); the reader takes them by moving next.
  const unsigned char* next = block;
  const unsigned char* end = block;

  // REQUIRES: next == end. Reads the next block. Returns false at the end
  // of the input (however often it is called).
  bool Refill();

  // Makes at least n bytes lie in hand from next on, as far as the input
  // holds them, by moving them to the front of the block and reading more
  // behind them; returns how many lie in hand. Pointers into the block are
  // invalid after it. REQUIRES: n <= kMostAhead.
  std::size_t Ahead(std::size_t n);
  static constexpr std::size_t kMostAhead = 16 * 1024;

  // True when ShowProgress has texts to show.
  bool ProgressOwed() const { return owed; }

  // Shows the progress texts of every block read before the one in hand,
  // and after the end of the input the end-of-input text (once).
  void ShowProgress();

  // The file offset of the byte at p, a pointer into the block in hand.
  std::int64_t OffsetOf(const unsigned char* p) const { return blockStart + (p - block); }

  static constexpr std::int64_t kProgressStep = ::kProgressStep;
  // Bytes past end that may be read (their values mean nothing).
  static constexpr std::int64_t kSlack = 32;

 private:
  static constexpr std::int64_t kBlock = 64 * 1024;

  Source* source;
  StatusReporter* reporter;
  bool ended = false;
  bool drained = false;  // a read found the end: the next Refill ends
  bool owed = false;
  bool endShown = false;
  std::int64_t blockStart = 0;
  std::int64_t nextReport = kProgressStep;
  // With room past the block, so that a key of a syllable at its end may be
  // read as whole words. Only the slack past the bytes read is cleared (by
  // Refill): a new buffer costs no more than the input it reads.
  unsigned char block[kBlock + kSlack];

  void ClearSlack() { std::memset(block + (end - block), 0, kSlack); }
};

#endif  // ACIP_UNICODE_INPUTBUFFER_H_
