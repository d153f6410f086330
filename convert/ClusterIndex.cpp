// Open-addressing index from raw cluster bytes to the four tables' values.
#include "convert/ClusterIndex.h"

#include <cstring>

namespace {

std::uint64_t Load8(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

std::uint64_t Load4(const char* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  h = (h ^ v) * 0x9E3779B97F4A7C15ull;
  return h ^ (h >> 29);
}

// Short strings, the common case, are read with two overlapping fixed-size
// loads instead of a byte loop.
std::uint64_t Hash(std::string_view s) {
  const char* p = s.data();
  const std::size_t n = s.size();
  std::uint64_t h = Mix(0, n);
  if (n > 16) {
    for (std::size_t i = 0; i + 8 < n; i += 8) h = Mix(h, Load8(p + i));
    h = Mix(h, Load8(p + n - 8));
  } else if (n >= 8) {
    h = Mix(Mix(h, Load8(p)), Load8(p + n - 8));
  } else if (n >= 4) {
    h = Mix(h, Load4(p) | Load4(p + n - 4) << 32);
  } else if (n > 0) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    h = Mix(h, u[0] | std::uint64_t{u[n / 2]} << 8 | std::uint64_t{u[n - 1]} << 16);
  }
  return h ^ (h >> 32);
}

}  // namespace

void DecodeKeyInto(std::string_view key, std::string* bytes) {
  bytes->clear();
  int value = 0;
  bool negative = false;
  for (char c : key) {
    if (c == '-') {
      negative = true;
    } else if (c == '+') {
      bytes->push_back(static_cast<char>(negative ? -value : value));
      value = 0;
      negative = false;
    } else {
      value = value * 10 + (c - '0');
    }
  }
}

std::string DecodeKey(std::string_view key) {
  std::string bytes;
  DecodeKeyInto(key, &bytes);
  return bytes;
}

void ClusterIndex::Build(const TStringList* const (&tables)[kTables]) {
  std::int64_t entries = 0;
  for (const TStringList* table : tables) entries += table->Count();
  std::size_t size = 4;
  while (size < 2 * static_cast<std::size_t>(entries)) size *= 2;
  slots.assign(size, Slot{});
  const std::size_t mask = size - 1;
  std::string key;
  for (int t = 0; t < kTables; ++t) {
    const TStringList& table = *tables[t];
    // Sorted and stable, so the last of equal keys is the one loaded last.
    for (std::int64_t i = 0; i < table.Count(); ++i) {
      const TStringList* values = table.Objects(i);
      if (values == nullptr || values->Count() == 0) continue;
      DecodeKeyInto(table.Strings(i), &key);
      const std::uint64_t h = Hash(key);
      std::size_t at = h & mask;
      while (!slots[at].key.empty() && !(slots[at].hash == h && slots[at].key == key)) {
        at = (at + 1) & mask;
      }
      Slot& slot = slots[at];
      if (slot.key.empty()) {
        slot.hash = h;
        slot.key = key;
      }
      slot.values.value[t] = &values->Strings(0);
    }
  }
}

const ClusterIndex::Values* ClusterIndex::Find(std::string_view cluster) const {
  if (slots.empty() || cluster.empty()) return nullptr;
  const std::uint64_t h = Hash(cluster);
  const std::size_t mask = slots.size() - 1;
  for (std::size_t at = h & mask; !slots[at].key.empty(); at = (at + 1) & mask) {
    const Slot& slot = slots[at];
    if (slot.hash == h && std::string_view(slot.key) == cluster) return &slot.values;
  }
  return nullptr;
}
