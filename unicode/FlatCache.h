// A bounded table of byte strings by byte-string keys, for the readings of
// syllables met before: one hash, mostly one probe, no allocation once its
// storage has grown; emptied when full, so memory stays bounded.
#ifndef ACIP_UNICODE_FLATCACHE_H_
#define ACIP_UNICODE_FLATCACHE_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

class FlatCache {
 public:
  // Each value found has padding bytes readable past its end (zeros), for
  // copies of a fixed size.
  explicit FlatCache(std::size_t padding = 0) : slots(kSlots), padding(padding) {}

  // A key of at most kWordKeyBytes bytes as words, zeros past its length:
  // hashed and compared without a branch on its length (most syllables).
  static constexpr std::size_t kWordKeyBytes = 32;
  struct WordKey {
    std::uint64_t words[kWordKeyBytes / 8];
    std::size_t length;
  };

  // The key of the length bytes at p, which has kWordKeyBytes bytes
  // readable. REQUIRES: 0 < length <= kWordKeyBytes.
  static WordKey MakeWordKey(const unsigned char* p, std::size_t length) {
    const unsigned char* keep = kKeepBytes + kWordKeyBytes - length;
    WordKey key;
    for (std::size_t i = 0; i < kWordKeyBytes / 8; ++i) {
      key.words[i] = Word(reinterpret_cast<const char*>(p) + 8 * i) &
                     Word(reinterpret_cast<const char*>(keep) + 8 * i);
    }
    key.length = length;
    return key;
  }

  // The value kept for key; false when there is none.
  bool Find(std::string_view key, std::string_view* value) const {
    if (key.size() <= kWordKeyBytes) return !key.empty() && Find(WordKeyOf(key), value);
    const std::uint64_t h = Hash(key);
    for (std::size_t i = h & (kSlots - 1);; i = (i + 1) & (kSlots - 1)) {
      const Slot& s = slots[i];
      if (s.keyLength == 0) return false;
      if (s.hash == h && s.keyLength == key.size() &&
          std::memcmp(bytes.data() + s.at, key.data(), key.size()) == 0) {
        *value = ValueOf(s);
        return true;
      }
    }
  }
  bool Find(const WordKey& key, std::string_view* value) const {
    const std::uint64_t h = Hash(key);
    const Slot* const table = slots.data();
    const char* const kept = bytes.data();
    // A free slot's hash is never compared as a hit: its key length is 0.
    for (std::size_t i = h & (kSlots - 1);; i = (i + 1) & (kSlots - 1)) {
      const Slot& s = table[i];
      if (s.hash == h && s.keyLength == key.length && SameWords(kept + s.at, key)) {
        *value = std::string_view(kept + s.at + kWordKeyBytes, s.valueLength);
        return true;
      }
      if (s.keyLength == 0) return false;
    }
  }

  // Keeps value for key; returns false, having kept nothing, when key is
  // empty or either is too long. Values found before may move when the
  // table is emptied here.
  bool Add(std::string_view key, std::string_view value) {
    if (key.empty() || key.size() > kMostKey || value.size() > kMostValue) return false;
    if (key.size() <= kWordKeyBytes) return Add(WordKeyOf(key), value);
    return Add(Hash(key), std::string_view(key), key.size(), value);
  }
  bool Add(const WordKey& key, std::string_view value) {
    if (value.size() > kMostValue) return false;
    return Add(Hash(key), std::string_view(reinterpret_cast<const char*>(key.words), kWordKeyBytes),
               key.length, value);
  }

 private:
  static constexpr std::size_t kSlots = 1 << 13;
  static constexpr std::size_t kMostKey = 1024;
  static constexpr std::size_t kMostValue = 4096;
  static constexpr std::size_t kMostBytes = 4 << 20;

  struct Slot {
    std::uint64_t hash = 0;
    std::uint32_t at = 0;         // of the key's bytes, a word key's padded; then the value
    std::uint16_t keyLength = 0;  // 0: free
    std::uint16_t valueLength = 0;
  };

  // kWordKeyBytes bytes 0xFF, then as many zeros: a mask of the first n
  // bytes of a word key.
  static constexpr unsigned char kKeepBytes[2 * kWordKeyBytes] = {
      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

  static std::uint64_t Word(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
  }

  // REQUIRES: key.size() <= kWordKeyBytes.
  static WordKey WordKeyOf(std::string_view key) {
    WordKey padded = {};
    std::memcpy(padded.words, key.data(), key.size());
    padded.length = key.size();
    return padded;
  }

  // Multiplicative hashing of each word by an odd constant, the high half
  // folded onto the low bits that pick the slot.
  static std::uint64_t Hash(const WordKey& key) {
    const std::uint64_t h = (key.words[0] * 0x9E3779B97F4A7C15ULL) ^
                            (key.words[1] * 0xC2B2AE3D27D4EB4FULL) ^
                            (key.words[2] * 0x165667B19E3779F9ULL) ^
                            (key.words[3] * 0x27D4EB2F165667C5ULL) ^ key.length;
    return h ^ (h >> 32);
  }

  static std::uint64_t Hash(std::string_view key) {
    // FNV-1a, eight bytes at a time.
    std::uint64_t h = 0xCBF29CE484222325ULL;
    std::size_t i = 0;
    for (; i + 8 <= key.size(); i += 8) h = (h ^ Word(key.data() + i)) * 0x100000001B3ULL;
    for (; i < key.size(); ++i) h = (h ^ static_cast<unsigned char>(key[i])) * 0x100000001B3ULL;
    return h ^ (h >> 29);
  }

  static bool SameWords(const char* kept, const WordKey& key) {
    return ((Word(kept) ^ key.words[0]) | (Word(kept + 8) ^ key.words[1]) |
            (Word(kept + 16) ^ key.words[2]) | (Word(kept + 24) ^ key.words[3])) == 0;
  }

  std::string_view ValueOf(const Slot& s) const {
    const std::size_t keyBytes = s.keyLength <= kWordKeyBytes ? kWordKeyBytes : s.keyLength;
    return std::string_view(bytes.data() + s.at + keyBytes, s.valueLength);
  }

  // Keeps value under the key whose bytes, as kept, are keyBytes.
  bool Add(std::uint64_t h, std::string_view keyBytes, std::size_t keyLength,
           std::string_view value) {
    if (used * 2 >= kSlots ||
        bytes.size() + keyBytes.size() + value.size() + padding > kMostBytes) {
      Clear();
    }
    // The padding is kept after the last value only: each other value has
    // the next key after it.
    bytes.resize(bytes.size() - std::min(bytes.size(), padding));
    std::size_t i = h & (kSlots - 1);
    while (slots[i].keyLength != 0) i = (i + 1) & (kSlots - 1);
    slots[i] =
        Slot{h, static_cast<std::uint32_t>(bytes.size()), static_cast<std::uint16_t>(keyLength),
             static_cast<std::uint16_t>(value.size())};
    bytes.append(keyBytes);
    bytes.append(value);
    bytes.append(padding, '\0');
    ++used;
    return true;
  }

  void Clear() {
    for (Slot& s : slots) s.keyLength = 0;
    bytes.clear();
    used = 0;
  }

  std::vector<Slot> slots;
  std::size_t padding;
  std::string bytes;  // each key, then its value; the padding after the last
  std::size_t used = 0;
};

#endif  // ACIP_UNICODE_FLATCACHE_H_
