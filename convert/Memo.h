// Conversions of repeated text, kept to be written again. The unit of
// repetition is a syllable with the spaces, commas and line ends after it.
#ifndef ACIP_CONVERT_MEMO_H_
#define ACIP_CONVERT_MEMO_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Memo {
 public:
  // A unit at the front of the bytes ahead: a run of bytes that are no
  // delimiter, then the run of spaces, commas, CRs and LFs after it. Its key
  // is its bytes, the byte after it and the size flag; after a tail the
  // rules only ask whether that byte is a delimiter, and which, so any byte
  // that starts a syllable counts as 0.
  struct Unit {
    std::uint64_t head[2] = {0, 0};  // its first 16 bytes, zeros past its end
    std::uint32_t shape = 0;         // its length, the byte after it (or 0) and the size flag
    std::size_t length = 0;          // 0: no unit starts here
  };

  // What the rules did for a unit, kept under its key.
  struct Entry {
    std::uint64_t head[2] = {0, 0};
    std::uint32_t shape = 0;  // 0: a free slot
    std::uint32_t keyAt = 0;  // the key's bytes past the head, and the output's, in the memo
    std::uint32_t outputAt = 0;
    std::uint16_t outputSize = 0;
    bool replayable = false;     // false: the rules read past the unit; convert it by them
    unsigned char lastChar = 0;  // the output's lastChar after the unit
  };

  // One bit per byte of the next 64 input bytes (or fewer), bit 0 for the
  // byte at hand: the delimiters, and the bytes of a unit's tail. Replay
  // finds a unit's bounds in them with a shift and two bit counts, so that
  // the step from one unit to the next waits on no byte's class.
  struct Block {
    std::uint64_t delimiters = 0;
    std::uint64_t tail = 0;
    std::size_t size = 0;   // the bytes classified
    bool fromHere = false;  // classified from the byte at hand

    // Moves the byte at hand n bytes on. REQUIRES: n < size.
    void Advance(std::size_t n) {
      delimiters >>= n;
      tail >>= n;
      size -= n;
      fromHere = false;
    }
  };
  static constexpr std::size_t kBlockSize = 64;

  static constexpr std::size_t kLongestUnit = 48;
  // Replay writes at most kBatchBytes at a time, and short outputs are moved
  // as kPadding bytes, so it needs room for both.
  static constexpr std::size_t kBatchBytes = 16 << 10;
  static constexpr std::size_t kPadding = 16;
  static constexpr std::size_t kReplayRoom = kBatchBytes + kPadding;
  // A key's first bytes, compared as two words.
  static constexpr std::size_t kHeadSize = 16;

  // What Replay wrote again, and where it stopped.
  struct Replayed {
    std::size_t passed = 0;      // the bytes of the units written again
    std::string_view output;     // what they write, at the place given
    unsigned char lastChar = 0;  // the lastChar they leave, when passed > 0
    // The unit after them, with its entry (not replayable; nullptr: none yet).
    // Length 0 when no unit starts there, or the buffer is full.
    Unit next;
    const Entry* nextEntry = nullptr;
  };

  // Writes again, at to, the outputs of the units at the front of ahead that
  // the memo holds as replayable, as far as they go in a row and in at most
  // kBatchBytes, and counts the lookups made (see CountLookups); pos is the
  // position of ahead. A unit is found only when ahead holds it, the byte
  // after it and 16 bytes in all, and it is at most kLongestUnit bytes long.
  // REQUIRES: to has room for kReplayRoom bytes.
  Replayed Replay(std::string_view ahead, bool smallSize, std::int64_t pos, char* to);

  // Keeps what the rules did for unit, whose bytes are key: whether its
  // output can be written again, the output and the lastChar it left.
  // Nothing is kept when the memo is full. REQUIRES: Replay found no entry.
  void Add(const Unit& unit, std::string_view key, bool replayable, std::string_view output,
           unsigned char lastChar);

  // True when units at input position pos should go through the memo: not
  // while a pause lasts (see CountLookups).
  bool Active(std::int64_t pos) const { return pos >= pausedUntil; }
  // Where the pause ends (0 when there was none).
  std::int64_t PausedUntil() const { return pausedUntil; }

  // Forgets every entry and every count.
  void Clear();

  // Keeps the entries for another input: forgets the counts, the pause and
  // the block classified, which belong to positions in the last one.
  void Restart();

 private:
  static constexpr int kWindow = 512;
  static constexpr std::int64_t kFirstPause = 16 << 10;
  static constexpr std::int64_t kLongestPause = 4 << 20;
  // Within the run's memory bound: many times the distinct units of a large
  // text (the corpus has a few thousand).
  static constexpr std::size_t kFirstSlots = 1 << 12;
  static constexpr int kFirstShift = 64 - 12;
  static constexpr std::size_t kMostSlots = 1 << 16;
  static constexpr std::size_t kMostBytes = 2 << 20;

  static std::size_t SlotOf(const Unit& unit, int shift);
  // The table as Replay reads it, taken once: the copies it makes could
  // alias the members, which would then be read again after each.
  struct View {
    const Entry* slots;
    std::size_t mask;
    int shift;
    const char* bytes;
  };
  static const Entry* Find(const View& table, const Unit& unit, const unsigned char* p);
  // Counts made lookups at pos, found of them found. When, in a window of
  // lookups, misses outnumber hits (text with little repetition), the memo
  // pauses for some input, so that such text costs about what the rules
  // alone cost: kFirstPause bytes, twice as long after each further such
  // window, up to kLongestPause.
  void CountLookups(int found, int made, std::int64_t pos);
  void Put(const Entry& e);
  void Grow();

  // Open addressing over a power of two of slots, at most half full; the
  // key and output bytes lie in one buffer.
  std::vector<Entry> slots = std::vector<Entry>(kFirstSlots);
  int shift = kFirstShift;  // a hash's top bits, shifted down by this, pick a slot
  std::size_t used = 0;
  std::string bytes = std::string(kPadding, '\0');  // padded for fixed-size moves
  int lookups = 0;                                  // in the window so far
  int hits = 0;
  std::int64_t pause = kFirstPause;  // the next pause
  std::int64_t pausedUntil = 0;
  // Where the last Replay stopped, and the block it had classified there.
  Block carried;
  std::int64_t blockAt = -1;
};

#endif  // ACIP_CONVERT_MEMO_H_
