// A bounded table of byte strings by byte-string keys, for the readings of
// syllables met before: one hash, mostly one probe, no allocation once its
// storage has grown; emptied when full, so memory stays bounded.
#ifndef ACIP_UNICODE_FLATCACHE_H_
#define ACIP_UNICODE_FLATCACHE_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

class FlatCache {
 public:
  FlatCache() : slots(kSlots) {}

  // The value kept for key; false when there is none.
  bool Find(std::string_view key, std::string_view* value) const {
    return Find(key, Hash(key), value);
  }
  // As Find, with the key's hash made by the caller (the same for equal keys).
  bool Find(std::string_view key, std::uint64_t h, std::string_view* value) const {
    for (std::size_t i = h & (kSlots - 1);; i = (i + 1) & (kSlots - 1)) {
      const Slot& s = slots[i];
      if (s.keyLength == 0) return false;
      if (s.hash == h && s.keyLength == key.size() &&
          std::memcmp(bytes.data() + s.at, key.data(), key.size()) == 0) {
        *value = std::string_view(bytes.data() + s.at + s.keyLength, s.valueLength);
        return true;
      }
    }
  }

  // Keeps value for key; returns false, having kept nothing, when key is
  // empty or either is too long. Values found before may move when the
  // table is emptied here: Emptied() says when.
  bool Add(std::string_view key, std::string_view value) { return Add(key, Hash(key), value); }
  // As Add, with the key's hash as Find took it.
  bool Add(std::string_view key, std::uint64_t h, std::string_view value) {
    if (key.empty() || key.size() > kMostKey || value.size() > kMostValue) return false;
    if (used * 2 >= kSlots || bytes.size() + key.size() + value.size() > kMostBytes) Clear();
    std::size_t i = h & (kSlots - 1);
    while (slots[i].keyLength != 0) i = (i + 1) & (kSlots - 1);
    slots[i] =
        Slot{h, static_cast<std::uint32_t>(bytes.size()), static_cast<std::uint16_t>(key.size()),
             static_cast<std::uint16_t>(value.size())};
    bytes.append(key);
    bytes.append(value);
    ++used;
    return true;
  }

  // Counts the times the table was emptied.
  std::uint64_t Emptied() const { return emptied; }

 private:
  static constexpr std::size_t kSlots = 1 << 13;
  static constexpr std::size_t kMostKey = 1024;
  static constexpr std::size_t kMostValue = 4096;
  static constexpr std::size_t kMostBytes = 4 << 20;

  struct Slot {
    std::uint64_t hash = 0;
    std::uint32_t at = 0;
    std::uint16_t keyLength = 0;  // 0: free
    std::uint16_t valueLength = 0;
  };

  static std::uint64_t Hash(std::string_view key) {
    // FNV-1a, eight bytes at a time.
    std::uint64_t h = 0xCBF29CE484222325ULL;
    std::size_t i = 0;
    for (; i + 8 <= key.size(); i += 8) {
      std::uint64_t w;
      std::memcpy(&w, key.data() + i, 8);
      h = (h ^ w) * 0x100000001B3ULL;
    }
    for (; i < key.size(); ++i) h = (h ^ static_cast<unsigned char>(key[i])) * 0x100000001B3ULL;
    return h ^ (h >> 29);
  }

  void Clear() {
    for (Slot& s : slots) s.keyLength = 0;
    bytes.clear();
    used = 0;
    ++emptied;
  }

  std::vector<Slot> slots;
  std::string bytes;  // each key, then its value
  std::size_t used = 0;
  std::uint64_t emptied = 0;
};

#endif  // ACIP_UNICODE_FLATCACHE_H_
