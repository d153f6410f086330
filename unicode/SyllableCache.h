// Readings of syllables already read, keyed by their bytes, in the form the
// writer writes them: a syllable's reading depends on its letters alone, and
// real texts repeat a few thousand syllables over and over. Bounded: when
// full it starts afresh.
#ifndef ACIP_UNICODE_SYLLABLECACHE_H_
#define ACIP_UNICODE_SYLLABLECACHE_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "unicode/DocumentWriter.h"
#include "unicode/Syllable.h"

// A reading as SyllableReader gives it, the text as the writer encodes it.
// Valid until the next Read.
struct SyllableReading {
  std::string_view text;
  LastStack last = LastStack::kOther;
  const SyllableIssue* issues = nullptr;  // at positions within the syllable
  std::size_t issueCount = 0;
};

class SyllableCache {
  struct Entry;

 public:
  // Readings are encoded by *writer, which must outlive the cache. slots is
  // the table size, a power of two; 0 reads every syllable afresh.
  SyllableCache(const DocumentWriter* writer, std::size_t slots);
  ~SyllableCache();

  SyllableCache(const SyllableCache&) = delete;
  SyllableCache& operator=(const SyllableCache&) = delete;

  // The reading of the syllable of length bytes at bytes, which has kMaxKey
  // bytes readable there, zeros past its length when it is shorter.
  // REQUIRES: the syllable is as SyllableReader::Read takes it.
  SyllableReading ReadPadded(const char* bytes, std::size_t length) {
    if (!keeps || length > kMaxLongKey) return ReadAfresh(std::string_view(bytes, length));
    if (length > kMaxKey) return ReadLong(bytes, length);
    std::uint64_t key[2];
    std::memcpy(key, bytes, kMaxKey);
    const std::size_t i = Probe(key, length, [](const Entry&) { return true; });
    if (slots[i].keyLength == 0) return Add(bytes, length, key, i);
    return ReadingOf(slots[i]);
  }

  // The reading of a quiet syllable, as QuietReadings::Find finds it: length
  // bytes of text, followed by a tsheg (withTsheg bytes in all), in the
  // writer's form.
  struct QuietReading {
    const char* text;
    std::size_t length;
    std::size_t withTsheg;
    LastStack last;
  };

  // The key of the length bytes at p, kMaxKey bytes readable there, as
  // QuietReadings::Find takes it: the bytes in memory order, zeros past length.
  static void MakeKey(const unsigned char* p, std::size_t length, std::uint64_t key[2]) {
    std::uint64_t keep[2];
    std::memcpy(key, p, kMaxKey);
    std::memcpy(keep, kKeepBytes + kMaxKey - length, kMaxKey);
    key[0] &= keep[0];
    key[1] &= keep[1];
  }

  // The quiet path's lookups in the readings kept: a copy of what they
  // read, so that a loop of lookups and writes keeps it in registers, not
  // loading it again after each byte written. Valid until the next
  // ReadPadded.
  class QuietReadings {
   public:
    // When the syllable of length bytes whose key MakeKey made (or one made
    // alike) is kept and its reading has no issue, sets *found and returns
    // true. kTextSlack bytes from the text's start may be read (their values
    // past the tsheg mean nothing).
    // REQUIRES: 0 < length <= kMaxKey.
    bool Find(const std::uint64_t key[2], std::size_t length, QuietReading* found) const {
      // A free slot's quiet length is 0, never a length: a hit in the home
      // slot, the common case, takes three compares.
      for (std::size_t i = SlotHash(key) & mask;; i = (i + 1) & mask) {
        const Entry& e = slots[i];
        const bool sameKey = e.key[0] == key[0] && e.key[1] == key[1];
        if (sameKey && e.quietLength == length) {
          const std::size_t withTsheg = e.textLength + tshegLength;
          // Short texts are read from the slot itself, without a load that
          // waits for the slot's.
          const char* text = withTsheg <= kInlineText ? e.inlineText : texts + e.textAt;
          *found = QuietReading{text, e.textLength, withTsheg, e.last};
          return true;
        }
        if (e.keyLength == 0 || (sameKey && e.keyLength == length)) return false;
      }
    }

   private:
    friend class SyllableCache;
    QuietReadings(const Entry* slots, std::size_t mask, const char* texts, std::size_t tshegLength)
        : slots(slots), mask(mask), texts(texts), tshegLength(tshegLength) {}
    const Entry* slots;
    std::size_t mask;
    const char* texts;
    std::size_t tshegLength;
  };
  QuietReadings Quiet() const { return QuietReadings(slots.get(), mask, texts.get(), tshegLength); }

  // The longest key compared as two words: a longer syllable (a word typed
  // without tshegs, a cut one) is kept by its bytes, up to kMaxLongKey.
  static constexpr std::size_t kMaxKey = 16;
  static constexpr std::size_t kMaxLongKey = 255;
  // Bytes readable past the last text kept: a padded append reads that many
  // from a text's start, whatever its length.
  static constexpr std::size_t kTextSlack = OutputBuffer::kPadding;

 private:
  // The key's second word turned half round onto the first, then one
  // multiplication by an odd constant (the golden ratio's), whose high half
  // is the best mixed: its low bits pick the slot.
  static constexpr std::uint64_t kHashFactor = 0x9E3779B97F4A7C15ULL;
  static std::uint64_t SlotHash(const std::uint64_t key[2]) {
    return ((key[0] ^ std::rotl(key[1], 32)) * kHashFactor) >> 32;
  }

  // The slot of the entry with key and length that same accepts, or the
  // free slot where it would go: from the home slot on. Nearly every
  // syllable is in its home slot; a free slot ends the search, and the table
  // is never full (it starts afresh when half full).
  template <typename Same>
  std::size_t Probe(const std::uint64_t key[2], std::size_t length, Same same) const {
    for (std::size_t i = SlotHash(key) & mask;; i = (i + 1) & mask) {
      const Entry& e = slots[i];
      if (e.keyLength == 0) return i;
      if (e.key[0] == key[0] && e.key[1] == key[1] && e.keyLength == length && same(e)) return i;
    }
  }
  // kMaxKey bytes 0xFF, then kMaxKey zeros: a mask of the first n bytes of a key.
  static constexpr unsigned char kKeepBytes[2 * kMaxKey] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                            0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                            0xFF, 0xFF, 0xFF, 0xFF};

  // The bytes of a text and its tsheg that a slot holds itself.
  static constexpr std::size_t kInlineText = 33;
  // One cache line: a slot's text is read with its key, and a padded append
  // from the text's start reads no further than the slot.
  struct alignas(64) Entry {
    char inlineText[kInlineText];  // the text and its tsheg, when they fit
    // keyLength when the reading has no issue and the key is no long one,
    // else 0: what the quiet path compares.
    std::uint8_t quietLength = 0;
    std::uint8_t keyLength = 0;  // 0: the slot is free; past kMaxKey, a long key
    LastStack last = LastStack::kOther;
    std::uint32_t textAt = 0;       // the text and its tsheg in the arena, in any case
    std::uint64_t key[2] = {0, 0};  // the bytes, zero-padded
    std::uint32_t issueAt = 0;
    std::uint16_t textLength = 0;
    std::uint16_t issueCount = 0;
  };
  // A key is compared as two words, made with kKeepBytes.
  static_assert(sizeof(Entry::key) == kMaxKey && sizeof(kKeepBytes) == 2 * kMaxKey);
  static_assert(sizeof(Entry) == 64 && sizeof(Entry) >= kTextSlack);

  SyllableReading ReadAfresh(std::string_view syllable);
  // ReadPadded for a syllable longer than kMaxKey: its key is its first
  // eight bytes and a hash of all of them; its bytes are kept right before
  // its text and compared whole.
  SyllableReading ReadLong(const char* bytes, std::size_t length);
  // The reading kept in e.
  SyllableReading ReadingOf(const Entry& e) const {
    return SyllableReading{std::string_view(texts.get() + e.textAt, e.textLength), e.last,
                           issues.data() + e.issueAt, e.issueCount};
  }
  // Reads the syllable and keeps the reading in free slot i.
  SyllableReading Add(const char* bytes, std::size_t length, const std::uint64_t key[2],
                      std::size_t i);
  void Clear();
  // Makes room for need bytes of texts, keeping those kept.
  void GrowTexts(std::size_t need);

  const DocumentWriter* writer;
  std::string tsheg;  // as the writer encodes it; after every kept text
  std::size_t tshegLength = 0;
  bool keeps = false;  // false: every syllable is read afresh, the one slot stays free
  std::size_t mask = 0;
  std::size_t used = 0;
  std::unique_ptr<Entry[]> slots;
  // Each text followed by the tsheg, the slack past the last cleared:
  // textsCapacity bytes, growing to kMaxTexts and the slack.
  std::unique_ptr<char[]> texts;
  std::size_t textsCapacity = 0;
  std::size_t textsUsed = 0;
  std::vector<SyllableIssue> issues;
  SyllableReader reader;
  // The reading of the syllable read last.
  std::u32string scratchCodePoints;
  std::vector<std::size_t> scratchBareVowels;
  std::string scratchText;
};

#endif  // ACIP_UNICODE_SYLLABLECACHE_H_
