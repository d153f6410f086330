// An open-addressing table of readings over three arenas (keys, code points,
// reports), emptied all at once when any of them is full.
#include "unicode/SyllableCache.h"

#include <cstring>

namespace {

// Limits of the arenas, so the cache stays within a few MiB whatever the input.
constexpr std::size_t kMaxTexts = 512 * 1024;  // code points
constexpr std::size_t kMaxReports = 16 * 1024;

class RecordingSink : public SyllableIssueSink {
 public:
  explicit RecordingSink(std::vector<SyllableReport>* reports) : reports(reports) {}
  void Report(std::size_t offset, std::size_t length, IssueSeverity severity,
              std::string_view what) override {
    reports->push_back(SyllableReport{offset, length, severity, std::string(what)});
  }

 private:
  std::vector<SyllableReport>* reports;
};

std::uint64_t Hash(std::string_view bytes) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ULL;
  return h ^ (h >> 29);
}

}  // namespace

SyllableCache::SyllableCache(std::size_t slotCount) {
  if (slotCount == 0) return;
  mask = slotCount - 1;
  slots = std::make_unique<Entry[]>(slotCount);
  keys.reserve(slotCount / 2 * kMaxKey);
  texts.reserve(kMaxTexts);
}

SyllableCache::~SyllableCache() = default;

SyllableReading SyllableCache::ReadAfresh(std::string_view syllable) {
  scratchText.clear();
  scratchReports.clear();
  RecordingSink sink(&scratchReports);
  SyllableReading r;
  r.last = ReadSyllable(syllable, &scratchText, &sink);
  r.text = scratchText;
  r.reports = scratchReports.data();
  r.reportCount = scratchReports.size();
  return r;
}

void SyllableCache::Clear() {
  for (std::size_t i = 0; i <= mask; ++i) slots[i].keyLength = 0;
  used = 0;
  keys.clear();
  texts.clear();
  reports.clear();
}

SyllableReading SyllableCache::Read(std::string_view syllable) {
  if (!slots || syllable.size() > kMaxKey) return ReadAfresh(syllable);
  const std::uint64_t hash = Hash(syllable);
  std::size_t i = hash & mask;
  for (;; i = (i + 1) & mask) {
    const Entry& e = slots[i];
    if (e.keyLength == 0) break;
    if (e.hash == hash && e.keyLength == syllable.size() &&
        std::memcmp(keys.data() + e.keyAt, syllable.data(), syllable.size()) == 0) {
      SyllableReading r;
      r.text = std::u32string_view(texts.data() + e.textAt, e.textLength);
      r.last = e.last;
      r.reports = reports.data() + e.reportAt;
      r.reportCount = e.reportCount;
      return r;
    }
  }

  const SyllableReading fresh = ReadAfresh(syllable);
  if (used + 1 > (mask + 1) / 2 || texts.size() + fresh.text.size() > kMaxTexts ||
      reports.size() + fresh.reportCount > kMaxReports) {
    Clear();
    i = hash & mask;
  }
  Entry& e = slots[i];
  e.hash = hash;
  e.keyAt = static_cast<std::uint32_t>(keys.size());
  e.keyLength = static_cast<std::uint8_t>(syllable.size());
  e.textAt = static_cast<std::uint32_t>(texts.size());
  e.textLength = static_cast<std::uint16_t>(fresh.text.size());
  e.reportAt = static_cast<std::uint32_t>(reports.size());
  e.reportCount = static_cast<std::uint16_t>(fresh.reportCount);
  e.last = fresh.last;
  keys.append(syllable);
  texts.append(fresh.text);
  reports.insert(reports.end(), scratchReports.begin(), scratchReports.end());
  ++used;
  return fresh;
}
