// The input of a Unicode run, read in blocks: the reader scans the block in
// hand byte by byte, and shows the progress texts of the glyph engine (every
// 2000 bytes, and the count at the end) once it has given the warnings of
// the bytes they count. The blocks lie at fixed offsets (multiples of their
// size), so that the texts come at the same places of a run however it was
// read, also when a run converts only a part of the input.
#ifndef ACIP_UNICODE_INPUTBUFFER_H_
#define ACIP_UNICODE_INPUTBUFFER_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "toolkit/Host.h"
#include "toolkit/Progress.h"
#include "toolkit/Source.h"

class InputBuffer {
 public:
  // *source and *host must outlive the buffer.
  InputBuffer(Source* source, Host* host) : source(source), host(host) {}

  InputBuffer(const InputBuffer&) = delete;
  InputBuffer& operator=(const InputBuffer&) = delete;

  // The bytes in hand are [next, end); the reader takes them by moving next.
  const unsigned char* next = block;
  const unsigned char* end = block;

  // REQUIRES: next == end. Reads the next block. Returns false at the end
  // of the input (however often it is called).
  bool Refill();

  // For a source whose first byte is the input's byte at offset: the
  // reader starts there, in the block that holds it, as a run from the
  // start would stand there with every progress text before that block
  // shown. REQUIRES: nothing read yet.
  void StartAt(std::int64_t offset);

  // Makes at least n bytes readable from next on (past end too), as far as
  // the input holds them; returns how many are. REQUIRES: n <= kMostAhead.
  std::size_t Ahead(std::size_t n);
  static constexpr std::size_t kMostAhead = 16 * 1024;

  // A reading of the input of its own from offset on, for a look-ahead past
  // the bytes in hand; null when the input cannot be read again (a pipe).
  std::unique_ptr<Source> ReadAgainFrom(std::int64_t offset) const;

  // True when the source ends before the input does (a part of it): its
  // end shows no progress text.
  void SetPart(bool part) { partial = part; }

  // The source, which had ended, holds more bytes: the reader reads on.
  void Resume() {
    ended = drained = false;
    progressUpTo = blockStart;
    owed = nextReport <= progressUpTo;
  }

  // True when ShowProgress has texts to show.
  bool ProgressOwed() const { return owed; }

  // Shows the progress texts of every block read before the one in hand,
  // and after the end of the input the end-of-input text (once).
  void ShowProgress();

  // The file offset of the byte at p, a pointer into the block in hand.
  std::int64_t OffsetOf(const unsigned char* p) const { return blockStart + (p - block); }

  static constexpr std::int64_t kProgressStep = ::kProgressStep;
  // Bytes past end that may be read (their values mean nothing).
  static constexpr std::int64_t kSlack = 64;
  // The size of a block, and so where blocks start.
  static constexpr std::int64_t kBlock = 64 * 1024;

 private:
  Source* source;
  Host* host;
  bool ended = false;
  bool drained = false;  // a read found the end: the next Refill ends
  bool owed = false;
  bool endShown = false;
  bool partial = false;
  std::int64_t blockStart = 0;
  std::int64_t progressUpTo = 0;  // the texts up to this offset may be shown
  std::int64_t nextReport = kProgressStep;
  unsigned char* read = block;  // the end of the bytes read
  // With room for a look-ahead past the block and slack past that, so that
  // a key of a syllable at the end of the bytes read may be read as whole
  // words.
  unsigned char block[kBlock + kMostAhead + kSlack];

  // Reads until limit, or the end of the input.
  void ReadUpTo(unsigned char* limit);
};

#endif  // ACIP_UNICODE_INPUTBUFFER_H_
