// String list with byte-order sorting and bisection search.
#include "toolkit/TStringList.h"

#include <algorithm>
#include <cstring>
#include <utility>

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

// A fast hash of the bytes. Short strings, the common case, are read with
// two overlapping fixed-size loads instead of a byte loop.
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

// Any addition makes the index stale until the next Sort().
void TStringList::Add(std::string s) {
  slots.clear();
  items.push_back(Item{std::move(s), nullptr});
}

void TStringList::AddObject(std::string s, std::unique_ptr<TStringList> object) {
  slots.clear();
  items.push_back(Item{std::move(s), std::move(object)});
}

// std::string_view compares as unsigned bytes (char_traits<char>::compare),
// which is the plain byte order the keys need.
void TStringList::Sort() {
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    return std::string_view(a.text) < std::string_view(b.text);
  });
  BuildIndex();
}

// Open addressing at most half full, so a miss ends at an empty slot soon.
// Items are visited in sorted order, so the last of equal strings wins.
void TStringList::BuildIndex() {
  slots.clear();
  if (items.empty()) return;
  std::size_t size = 4;
  while (size < 2 * items.size()) size *= 2;
  slots.assign(size, Slot{0, 0});
  const std::size_t mask = size - 1;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::uint64_t h = Hash(items[i].text);
    std::size_t at = h & mask;
    while (slots[at].indexPlusOne != 0 &&
           !(slots[at].hash == h && items[slots[at].indexPlusOne - 1].text == items[i].text)) {
      at = (at + 1) & mask;
    }
    slots[at] = Slot{h, i + 1};
  }
}

bool TStringList::Find(std::string_view s, std::int64_t* index) const {
  if (slots.empty()) return Bisect(s, index);
  const std::uint64_t h = Hash(s);
  const std::size_t mask = slots.size() - 1;
  for (std::size_t at = h & mask; slots[at].indexPlusOne != 0; at = (at + 1) & mask) {
    const Slot& slot = slots[at];
    if (slot.hash == h && std::string_view(items[slot.indexPlusOne - 1].text) == s) {
      *index = static_cast<std::int64_t>(slot.indexPlusOne - 1);
      return true;
    }
  }
  return false;
}

bool TStringList::Bisect(std::string_view s, std::int64_t* index) const {
  auto after = std::upper_bound(
      items.begin(), items.end(), s,
      [](std::string_view key, const Item& item) { return key < std::string_view(item.text); });
  if (after == items.begin() || std::string_view((after - 1)->text) != s) return false;
  *index = (after - 1) - items.begin();
  return true;
}
