// The memo of unit conversions: unit bounds and keys, the table of entries,
// and the miss guard.
#include "convert/Memo.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "convert/CharSets.h"

namespace {

// For each byte, bit 0: a delimiter; bit 8: one of a unit's tail.
std::array<std::uint16_t, 256> MakeUnitBits() {
  std::array<std::uint16_t, 256> bits{};
  for (int c = 0; c < 256; ++c) {
    const auto b = static_cast<unsigned char>(c);
    if (InSet(delimiterChars, b)) bits[c] |= 1;
    if (b == ' ' || b == ',' || b == 13 || b == 10) bits[c] |= 1 << 8;
  }
  return bits;
}

// delimiterChars is constant-initialized, so it is ready before this.
const std::array<std::uint16_t, 256> kUnitBits = MakeUnitBits();

bool IsDelimiter(unsigned char c) { return (kUnitBits[c] & 1) != 0; }
bool IsTail(unsigned char c) { return (kUnitBits[c] >> 8) != 0; }

constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;

std::uint64_t Load8(const unsigned char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// The first n of the 8 bytes v was loaded from, for n up to 8; the others
// zero.
std::uint64_t Low(std::uint64_t v, std::size_t n) {
  if (n >= 8) return v;
  if constexpr (std::endian::native == std::endian::little) {
    return v & ((std::uint64_t{1} << (8 * n)) - 1);
  } else {
    return n == 0 ? 0 : v & ~((std::uint64_t{1} << (8 * (8 - n))) - 1);
  }
}

using Block = Memo::Block;

// Classifies the first bytes of p[0, size), as many as a block holds.
void Classify(const unsigned char* p, std::size_t size, Block* block) {
  block->size = std::min(size, Memo::kBlockSize);
  block->fromHere = true;
  std::uint64_t delimiters = 0;
  std::uint64_t tail = 0;
  std::size_t i = 0;
  // Eight bytes at a time into one word of both classes, as kUnitBits lays
  // them out, then spread into the two masks.
  for (; i + 8 <= block->size; i += 8) {
    std::uint32_t bits = 0;
    for (int k = 0; k < 8; ++k) bits |= std::uint32_t{kUnitBits[p[i + k]]} << k;
    delimiters |= std::uint64_t{bits & 0xFF} << i;
    tail |= std::uint64_t{bits >> 8} << i;
  }
  for (; i < block->size; ++i) {
    delimiters |= std::uint64_t{IsDelimiter(p[i])} << i;
    tail |= std::uint64_t{IsTail(p[i])} << i;
  }
  block->delimiters = delimiters;
  block->tail = tail;
}

enum class Bounds { kUnit, kNone, kUnsettled };

// The bounds of the unit at the byte at hand, from the block's masks: kUnit
// with *n its length and *nextIsDelimiter the class of the byte after it;
// kNone when no unit starts there; kUnsettled when the unit or the byte
// after it lies past the block.
Bounds BoundsInBlock(const Block& block, std::size_t* n, bool* nextIsDelimiter) {
  const auto syllable = static_cast<std::size_t>(std::countr_zero(block.delimiters));
  if (syllable == 0) return Bounds::kNone;
  if (syllable >= block.size) return Bounds::kUnsettled;
  const std::size_t length =
      syllable + static_cast<std::size_t>(std::countr_one(block.tail >> syllable));
  if (length >= block.size) return Bounds::kUnsettled;
  *n = length;
  *nextIsDelimiter = ((block.delimiters >> length) & 1) != 0;
  return Bounds::kUnit;
}

// Sets *unit to the unit at the front of p[0, size), the byte at hand of
// block; false when none is found there. The block is classified again from
// p when the unit lies past it; a unit that lies past a block classified
// from p is too long, or meets the end of the bytes ahead.
bool ScanUnit(const unsigned char* p, std::size_t size, bool smallSize, Block* block,
              Memo::Unit* unit) {
  if (size < Memo::kHeadSize + 1) return false;
  std::size_t n = 0;
  bool nextIsDelimiter = false;
  Bounds bounds = BoundsInBlock(*block, &n, &nextIsDelimiter);
  if (bounds == Bounds::kUnsettled && !block->fromHere) {
    // Replay often starts where no unit does (a mark, a comment): that
    // takes no block.
    if (IsDelimiter(*p)) return false;
    Classify(p, size, block);
    bounds = BoundsInBlock(*block, &n, &nextIsDelimiter);
  }
  if (bounds != Bounds::kUnit || n > Memo::kLongestUnit) return false;
  const unsigned next = nextIsDelimiter ? p[n] : 0;
  unit->length = n;
  unit->shape = static_cast<std::uint32_t>(n | next << 8 | (smallSize ? 1 : 0) << 16);
  unit->head[0] = Low(Load8(p), n);
  unit->head[1] = n > 8 ? Low(Load8(p + 8), n - 8) : 0;
  return true;
}

}  // namespace

// The multiplication mixes every key bit into the top bits, which pick the
// slot. Keys longer than the head are told apart by the bytes past it, in Find.
std::size_t Memo::SlotOf(const Unit& unit, int shift) {
  const std::uint64_t h = (unit.head[0] + 3 * unit.head[1] + unit.shape) * kMultiplier;
  return static_cast<std::size_t>(h >> shift);
}

inline const Memo::Entry* Memo::Find(const View& table, const Unit& unit, const unsigned char* p) {
  for (std::size_t at = SlotOf(unit, table.shift); table.slots[at].shape != 0;
       at = (at + 1) & table.mask) {
    const Entry& e = table.slots[at];
    if (e.head[0] == unit.head[0] && e.head[1] == unit.head[1] && e.shape == unit.shape &&
        (unit.length <= kHeadSize ||
         std::memcmp(table.bytes + e.keyAt, p + kHeadSize, unit.length - kHeadSize) == 0)) {
      return &e;
    }
  }
  return nullptr;
}

Memo::Replayed Memo::Replay(std::string_view ahead, bool smallSize, std::int64_t pos, char* to) {
  Replayed r;
  const auto* const start = reinterpret_cast<const unsigned char*>(ahead.data());
  const auto* const end = start + ahead.size();
  const auto* p = start;
  char* const toEnd = to + kBatchBytes;
  char* at = to;
  const View table{slots.data(), slots.size() - 1, shift, bytes.data()};
  const Entry* last = nullptr;
  int found = 0;
  Unit unit;
  // The block left by the last call, when it holds the bytes at pos.
  Block block;
  if (pos >= blockAt && pos - blockAt < static_cast<std::int64_t>(carried.size)) {
    block = carried;
    block.Advance(static_cast<std::size_t>(pos - blockAt));
    block.size = std::min(block.size, ahead.size());
  }
  while (ScanUnit(p, static_cast<std::size_t>(end - p), smallSize, &block, &unit)) {
    const Entry* e = Find(table, unit, p);
    if (e == nullptr || !e->replayable) {
      r.next = unit;
      r.nextEntry = e;
      break;
    }
    if (e->outputSize > toEnd - at) break;
    // Short outputs, the most, are copied in one fixed-size move; both
    // places have room for it.
    const char* from = table.bytes + e->outputAt;
    if (e->outputSize <= kPadding) {
      std::memcpy(at, from, kPadding);
    } else {
      std::memcpy(at, from, e->outputSize);
    }
    at += e->outputSize;
    last = e;
    ++found;
    p += unit.length;
    block.Advance(unit.length);
  }
  const auto passed = static_cast<std::size_t>(p - start);
  r.passed = passed;
  carried = block;
  blockAt = pos + static_cast<std::int64_t>(passed);
  r.output = std::string_view(to, static_cast<std::size_t>(at - to));
  if (last != nullptr) r.lastChar = last->lastChar;
  // The units written again were found; the one after them, if any, was
  // found when it has an entry.
  CountLookups(found + (r.nextEntry != nullptr ? 1 : 0), found + (r.next.length != 0 ? 1 : 0),
               pos + static_cast<std::int64_t>(passed));
  return r;
}

void Memo::Add(const Unit& unit, std::string_view key, bool replayable, std::string_view output,
               unsigned char lastChar) {
  if (2 * (used + 1) > slots.size()) {
    if (slots.size() == kMostSlots) return;
    Grow();
  }
  if (bytes.size() + key.size() + output.size() > kMostBytes || output.size() > UINT16_MAX) {
    return;
  }
  Entry e;
  e.head[0] = unit.head[0];
  e.head[1] = unit.head[1];
  e.shape = unit.shape;
  bytes.resize(bytes.size() - kPadding);
  e.keyAt = static_cast<std::uint32_t>(bytes.size());
  if (key.size() > kHeadSize) bytes.append(key.substr(kHeadSize));
  e.outputAt = static_cast<std::uint32_t>(bytes.size());
  e.outputSize = static_cast<std::uint16_t>(output.size());
  bytes.append(output);
  bytes.append(kPadding, '\0');
  e.replayable = replayable;
  e.lastChar = lastChar;
  Put(e);
  ++used;
}

void Memo::Put(const Entry& e) {
  const std::size_t mask = slots.size() - 1;
  Unit unit;
  unit.head[0] = e.head[0];
  unit.head[1] = e.head[1];
  unit.shape = e.shape;
  std::size_t at = SlotOf(unit, shift);
  while (slots[at].shape != 0) at = (at + 1) & mask;
  slots[at] = e;
}

void Memo::Grow() {
  std::vector<Entry> old(2 * slots.size());
  old.swap(slots);
  --shift;
  for (const Entry& e : old) {
    if (e.shape != 0) Put(e);
  }
}

void Memo::CountLookups(int found, int made, std::int64_t pos) {
  hits += found;
  lookups += made;
  if (lookups < kWindow) return;
  if (hits < lookups - hits) {
    pausedUntil = pos + pause;
    pause = std::min(2 * pause, kLongestPause);
  } else {
    pause = kFirstPause;
  }
  lookups = 0;
  hits = 0;
}

void Memo::Clear() {
  slots.assign(kFirstSlots, Entry{});
  shift = kFirstShift;
  used = 0;
  bytes.assign(kPadding, '\0');
  Restart();
}

void Memo::Restart() {
  lookups = 0;
  hits = 0;
  pause = kFirstPause;
  pausedUntil = 0;
  carried = Block{};
  blockAt = -1;
}
