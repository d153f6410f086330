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

  // The spot of the syllable whose spelling holds the ACIP byte at offset;
  // nullopt when none does. Offsets in increasing order read the file once
  // in all; a smaller one reads it again from the start.
  std::optional<InputSpot> Locate(std::int64_t offset);

 private:
  struct Entry {
    std::int64_t at = 0;
    std::int64_t length = 0;
    InputSpot from;
  };
  // Reads the entry after previous into *entry; false at the end.
  bool ReadEntry(const Entry& previous, Entry* entry);
  bool ReadNumber(std::uint64_t* n);
  void Restart();

  SpoolSink spool;
  std::string held;  // entries not yet written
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
