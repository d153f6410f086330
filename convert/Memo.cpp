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

// The length of the unit at the front of p[0, limit), or 0 when there is
// none there; *next gets the byte after it. Byte by byte, for long units.
std::size_t UnitLengthSlowly(const unsigned char* p, std::size_t limit, unsigned char* next) {
  std::size_t n = 0;
  while (n < limit && !IsDelimiter(p[n])) ++n;
  if (n == 0) return 0;
  while (n < limit && IsTail(p[n])) ++n;
  if (n == limit) return 0;
  *next = p[n];
  return n;
}

// Sets *unit to the unit at the front of p[0, size); false when none is
// found there.
bool ScanUnit(const unsigned char* p, std::size_t size, bool smallSize, Memo::Unit* unit) {
  if (size < Memo::kHeadSize + 1) return false;
  // Most units are short: their bounds come from the classes of the first 8
  // bytes, gathered into two bit masks, without a branch per byte (where the
  // syllable ends is what a branch would guess wrong).
  std::uint32_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= std::uint32_t{kUnitBits[p[i]]} << i;
  const std::uint32_t delimiters = bits & 0xFF;
  const std::uint32_t tail = bits >> 8;
  const auto syllable = static_cast<std::size_t>(std::countr_zero(delimiters | 0x100));
  if (syllable == 0) return false;
  std::size_t n = syllable + static_cast<std::size_t>(std::countr_one(tail >> syllable));
  unsigned char next = p[n & 7];
  if (n >= 8) {
    n = UnitLengthSlowly(p, std::min(size, Memo::kLongestUnit + 1), &next);
    if (n == 0) return false;
  }
  if (!IsDelimiter(next)) next = 0;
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
  while (ScanUnit(p, static_cast<std::size_t>(end - p), smallSize, &unit)) {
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
  }
  const auto passed = static_cast<std::size_t>(p - start);
  r.passed = passed;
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
  lookups = 0;
  hits = 0;
  pause = kFirstPause;
  pausedUntil = 0;
}
