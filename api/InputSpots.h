// The way back from the ACIP made of an EWTS or Unicode input to that input:
// where each syllable of the ACIP stood, kept in a temporary file as the
// ACIP is written and read alongside the glyph engine's reports.
#ifndef ACIP_API_INPUTSPOTS_H_
#define ACIP_API_INPUTSPOTS_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/Source.h"
#include "unicode/SpellingMap.h"

class InputSpots : public SpellingMap {
 public:
  // input names what the map is of, for the temporary file's errors.
  // Throws ETemporaryCopyError when the file cannot be made.
  explicit InputSpots(const std::string& input);

  InputSpots(const InputSpots&) = delete;
  InputSpots& operator=(const InputSpots&) = delete;

  void Spelled(std::int64_t at, std::int64_t length, const InputSpot& from) override;

  // Writes what is held. REQUIRES: after the last Spelled, before Locate.
  void Finish();

  // The spot of the syllable whose spelling holds the ACIP byte at offset,
  // else of the first whose spelling starts within the length bytes from
  // offset on; nullopt when none does. Offsets in increasing order read the
  // file once in all; a smaller one reads it again from the start.
  std::optional<InputSpot> Locate(std::int64_t offset, std::int64_t length = 1);

 private:
  struct Entry {
    std::int64_t at = 0;
    std::int64_t length = 0;
    InputSpot from;
  };
  // Reads the entry after previous into *entry; false at the end.
  bool ReadEntry(const Entry& previous, Entry* entry);
  bool ReadNumber(std::uint64_t* n) {
    if (next < block.size() && static_cast<unsigned char>(block[next]) < 0x80) {
      *n = static_cast<unsigned char>(block[next++]);
      return true;
    }
    return ReadLongNumber(n);
  }
  bool ReadLongNumber(std::uint64_t* n);
  void Append(std::uint64_t n) {
    while (n >= 0x80) {
      held[used++] = static_cast<char>((n & 0x7F) | 0x80);
      n >>= 7;
    }
    held[used++] = static_cast<char>(n);
  }
  void Restart();

  SpoolSink spool;
  // Entries not yet written: a block, and room for one entry more (on the
  // heap: the object may live on a small stack).
  static constexpr std::size_t kHeldBytes = 64 * 1024 + 64;
  std::unique_ptr<char[]> held = std::make_unique<char[]>(kHeldBytes);
  std::size_t used = 0;
  Entry lastWritten;
  std::unique_ptr<Source> reading;
  std::string block;  // read from reading
  std::size_t next = 0;
  Entry current;  // the last entry read that starts at or before the offset asked for
  Entry ahead;    // the one after it
  bool haveCurrent = false;
  bool haveAhead = false;
};

#endif  // ACIP_API_INPUTSPOTS_H_
