// Readings of syllables already read, keyed by their bytes: a syllable's
// reading depends on its letters alone, and real texts repeat a few thousand
// syllables over and over. Bounded: when full it starts afresh.
#ifndef ACIP_UNICODE_SYLLABLECACHE_H_
#define ACIP_UNICODE_SYLLABLECACHE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "unicode/Syllable.h"

// One report of a syllable reading, positions within the syllable.
struct SyllableReport {
  std::size_t offset = 0;
  std::size_t length = 0;
  IssueSeverity severity = IssueSeverity::kWarning;
  std::string what;
};

// A reading as ReadSyllable gives it. Valid until the next Read.
struct SyllableReading {
  std::u32string_view text;
  LastStack last = LastStack::kOther;
  const SyllableReport* reports = nullptr;
  std::size_t reportCount = 0;
};

class SyllableCache {
 public:
  // slots is the table size, a power of two; 0 reads every syllable afresh.
  explicit SyllableCache(std::size_t slots = kDefaultSlots);
  ~SyllableCache();

  SyllableCache(const SyllableCache&) = delete;
  SyllableCache& operator=(const SyllableCache&) = delete;

  // The reading of syllable, as ReadSyllable gives it.
  // REQUIRES: as for ReadSyllable.
  SyllableReading Read(std::string_view syllable);

  // Syllables longer than this are read afresh each time.
  static constexpr std::size_t kMaxKey = 32;
  static constexpr std::size_t kDefaultSlots = 8192;

 private:
  struct Entry {
    std::uint64_t hash = 0;
    std::uint32_t keyAt = 0;
    std::uint32_t textAt = 0;
    std::uint32_t reportAt = 0;
    std::uint16_t textLength = 0;
    std::uint16_t reportCount = 0;
    std::uint8_t keyLength = 0;  // 0: the slot is free
    LastStack last = LastStack::kOther;
  };

  SyllableReading ReadAfresh(std::string_view syllable);
  void Clear();

  std::size_t mask = 0;
  std::size_t used = 0;
  std::unique_ptr<Entry[]> slots;
  std::string keys;
  std::u32string texts;
  std::vector<SyllableReport> reports;
  // The reading of a syllable that is not kept.
  std::u32string scratchText;
  std::vector<SyllableReport> scratchReports;
};

#endif  // ACIP_UNICODE_SYLLABLECACHE_H_
