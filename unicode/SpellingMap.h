// Where each syllable a writer spells stood in the input: for a document
// made from another (the glyph engine's ACIP), whose reports must name the
// user's input.
#ifndef ACIP_UNICODE_SPELLINGMAP_H_
#define ACIP_UNICODE_SPELLINGMAP_H_

#include <cstdint>

// A stretch of the input: its first byte's offset, its length in bytes, and
// its line and column as the reader counts them (from 1, the column in bytes).
struct InputSpot {
  std::int64_t offset = 0;
  std::int64_t length = 0;
  std::int64_t line = 0;
  std::int64_t column = 0;
};

class SpellingMap {
 public:
  virtual ~SpellingMap() = default;

  // The length bytes of the output from offset at on spell the syllable
  // that stood at from. Calls come in output order.
  virtual void Spelled(std::int64_t at, std::int64_t length, const InputSpot& from) = 0;
};

#endif  // ACIP_UNICODE_SPELLINGMAP_H_
