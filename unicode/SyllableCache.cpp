// An open-addressing table of readings, keys of up to 16 bytes compared as
// two words, over two arenas (encoded texts, issues), emptied all at once
// when any of them is full.
#include "unicode/SyllableCache.h"

#include <algorithm>
#include <cstring>

#include "unicode/CodePoints.h"

namespace {

// Limits of the arenas, so the cache stays within a few MiB whatever the input.
constexpr std::size_t kMaxTexts = 1024 * 1024;  // bytes
// The texts' arena at first, in bytes; it doubles as it fills, up to kMaxTexts.
constexpr std::size_t kFirstTexts = 16 * 1024;
constexpr std::size_t kMaxIssues = 16 * 1024;

// FNV-1a over the bytes of a long key, a word at a time, then its last bytes.
constexpr std::uint64_t kFnvOffsetBasis = 0xCBF29CE484222325ULL;
constexpr std::uint64_t kFnvPrime = 0x100000001B3ULL;

std::uint64_t LongKeyHash(const char* bytes, std::size_t length) {
  std::uint64_t hash = kFnvOffsetBasis;
  std::size_t at = 0;
  for (; at + 8 <= length; at += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes + at, 8);
    hash = (hash ^ word) * kFnvPrime;
  }
  for (; at < length; ++at) hash = (hash ^ static_cast<unsigned char>(bytes[at])) * kFnvPrime;
  return hash;
}

}  // namespace

SyllableCache::SyllableCache(const DocumentWriter* writer, std::size_t slotCount) : writer(writer) {
  writer->Encode(std::u32string_view(&kTsheg, 1), &tsheg);
  tshegLength = tsheg.size();
  keeps = slotCount != 0;
  mask = keeps ? slotCount - 1 : 0;
  slots = std::make_unique<Entry[]>(mask + 1);
}

SyllableCache::~SyllableCache() = default;

SyllableReading SyllableCache::ReadAfresh(std::string_view syllable) {
  scratchCodePoints.clear();
  scratchBareVowels.clear();
  scratchText.clear();
  SyllableReading r;
  r.last = reader.Read(syllable, &scratchCodePoints, nullptr, &scratchBareVowels);
  writer->EncodeSyllable(scratchCodePoints, scratchBareVowels, &scratchText);
  r.text = scratchText;
  const std::span<const SyllableIssue> found = reader.Issues();
  r.issues = found.data();
  r.issueCount = found.size();
  return r;
}

void SyllableCache::Clear() {
  for (std::size_t i = 0; i <= mask; ++i) {
    slots[i].keyLength = 0;
    slots[i].quietLength = 0;
  }
  used = 0;
  textsUsed = 0;
  issues.clear();
}

void SyllableCache::GrowTexts(std::size_t need) {
  // Doubling from a few pages: a short input touches no more than it uses.
  std::size_t capacity = textsCapacity == 0 ? kFirstTexts : textsCapacity;
  while (capacity < need) capacity *= 2;
  capacity = std::min(capacity, kMaxTexts + kTextSlack);
  auto grown = std::make_unique_for_overwrite<char[]>(capacity);
  if (textsUsed > 0) std::memcpy(grown.get(), texts.get(), textsUsed);
  texts = std::move(grown);
  textsCapacity = capacity;
}

SyllableReading SyllableCache::ReadLong(const char* bytes, std::size_t length) {
  std::uint64_t key[2];
  std::memcpy(&key[0], bytes, 8);
  key[1] = LongKeyHash(bytes, length);
  const std::size_t i = Probe(key, length, [&](const Entry& e) {
    return std::memcmp(texts.get() + e.textAt - length, bytes, length) == 0;
  });
  if (slots[i].keyLength == 0) return Add(bytes, length, key, i);
  return ReadingOf(slots[i]);
}

SyllableReading SyllableCache::Add(const char* bytes, std::size_t length,
                                   const std::uint64_t key[2], std::size_t i) {
  const SyllableReading fresh = ReadAfresh(std::string_view(bytes, length));
  // A long key's bytes go before its text.
  const std::size_t keyBytes = length > kMaxKey ? length : 0;
  if (used + 1 > (mask + 1) / 2 ||
      textsUsed + keyBytes + fresh.text.size() + tshegLength > kMaxTexts ||
      issues.size() + fresh.issueCount > kMaxIssues) {
    Clear();
    i = SlotHash(key) & mask;  // the home slot, free now
  }
  const std::size_t need = textsUsed + keyBytes + fresh.text.size() + tshegLength + kTextSlack;
  if (need > textsCapacity) GrowTexts(need);
  std::memcpy(texts.get() + textsUsed, bytes, keyBytes);
  textsUsed += keyBytes;
  Entry& e = slots[i];
  e.key[0] = key[0];
  e.key[1] = key[1];
  e.keyLength = static_cast<std::uint8_t>(length);
  e.quietLength = fresh.issueCount == 0 && length <= kMaxKey ? e.keyLength : 0;
  e.textAt = static_cast<std::uint32_t>(textsUsed);
  e.textLength = static_cast<std::uint16_t>(fresh.text.size());
  e.issueAt = static_cast<std::uint32_t>(issues.size());
  e.issueCount = static_cast<std::uint16_t>(fresh.issueCount);
  e.last = fresh.last;
  std::memcpy(texts.get() + textsUsed, fresh.text.data(), fresh.text.size());
  textsUsed += fresh.text.size();
  std::memcpy(texts.get() + textsUsed, tsheg.data(), tsheg.size());
  textsUsed += tsheg.size();
  std::memset(texts.get() + textsUsed, 0, kTextSlack);
  // The slot's copy in one fixed-size copy from the arena, whose slack
  // covers it.
  static_assert(kInlineText <= kTextSlack);
  if (fresh.text.size() + tsheg.size() <= kInlineText) {
    std::memcpy(e.inlineText, texts.get() + e.textAt, kInlineText);
  }
  issues.insert(issues.end(), fresh.issues, fresh.issues + fresh.issueCount);
  ++used;
  return fresh;
}
