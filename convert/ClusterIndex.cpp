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

}  // namespace

// Overlapping fixed-size loads cover every byte of a key of up to 16 bytes,
// so with the size they tell keys apart without a byte loop.
ClusterIndex::Words ClusterIndex::WordsOf(std::string_view key) {
  const char* p = key.data();
  const std::size_t n = key.size();
  Words w;
  w.size = n;
  if (n >= 8) {
    w.first = Load8(p);
    w.last = Load8(p + n - 8);
  } else if (n >= 4) {
    w.first = Load4(p) | Load4(p + n - 4) << 32;
  } else if (n > 0) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    w.first = u[0] | std::uint64_t{u[n / 2]} << 8 | std::uint64_t{u[n - 1]} << 16;
  }
  return w;
}

namespace {

// The slot is taken from the high bits, where the multiplications have mixed
// in every input bit.
std::uint64_t HashOf(std::string_view key, std::uint64_t first, std::uint64_t last) {
  std::uint64_t h = Mix(Mix(key.size(), first), last);
  for (std::size_t i = 8; i + 8 < key.size(); i += 8) h = Mix(h, Load8(key.data() + i));
  return (h * 0x9E3779B97F4A7C15ull) | 1;
}

}  // namespace

bool ClusterIndex::Matches(const Entry& entry, const Words& words, std::string_view key) {
  if (entry.words.size != words.size || entry.words.first != words.first ||
      entry.words.last != words.last) {
    return false;
  }
  return key.size() <= 16 || std::string_view(entry.longKey) == key;
}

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
  std::int64_t count = 0;
  for (const TStringList* table : tables) count += table->Count();
  std::size_t size = 4;
  shift = 62;
  while (size < 2 * static_cast<std::size_t>(count)) {
    size *= 2;
    --shift;
  }
  hashes.assign(size, 0);
  entries.assign(size, Entry{});
  const std::size_t mask = size - 1;
  std::string key;
  for (int t = 0; t < kTables; ++t) {
    const TStringList& table = *tables[t];
    // Sorted and stable, so the last of equal keys is the one loaded last.
    for (std::int64_t i = 0; i < table.Count(); ++i) {
      const TStringList* values = table.Objects(i);
      if (values == nullptr || values->Count() == 0) continue;
      DecodeKeyInto(table.Strings(i), &key);
      const Words words = WordsOf(key);
      const std::uint64_t h = HashOf(key, words.first, words.last);
      std::size_t at = h >> shift;
      while (hashes[at] != 0 && !(hashes[at] == h && Matches(entries[at], words, key))) {
        at = (at + 1) & mask;
      }
      Entry& entry = entries[at];
      if (hashes[at] == 0) {
        hashes[at] = h;
        entry.words = words;
        if (key.size() > 16) entry.longKey = key;
      }
      entry.values.value[t] = &values->Strings(0);
    }
  }
}

const ClusterIndex::Values* ClusterIndex::Find(std::string_view cluster) const {
  if (hashes.empty() || cluster.empty()) return nullptr;
  const Words words = WordsOf(cluster);
  const std::uint64_t h = HashOf(cluster, words.first, words.last);
  const std::size_t mask = hashes.size() - 1;
  for (std::size_t at = h >> shift; hashes[at] != 0; at = (at + 1) & mask) {
    if (hashes[at] == h && Matches(entries[at], words, cluster)) return &entries[at].values;
  }
  return nullptr;
}
