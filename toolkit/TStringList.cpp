// String list with byte-order sorting and bisection search.
#include "toolkit/TStringList.h"

#include <algorithm>
#include <utility>

void TStringList::Add(std::string s) { items.push_back(Item{std::move(s), nullptr}); }

void TStringList::AddObject(std::string s, std::unique_ptr<TStringList> object) {
  items.push_back(Item{std::move(s), std::move(object)});
}

// std::string_view compares as unsigned bytes (char_traits<char>::compare),
// which is the plain byte order the keys need.
void TStringList::Sort() {
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    return std::string_view(a.text) < std::string_view(b.text);
  });
}

bool TStringList::Find(std::string_view s, std::int64_t* index) const {
  auto after = std::upper_bound(
      items.begin(), items.end(), s,
      [](std::string_view key, const Item& item) { return key < std::string_view(item.text); });
  if (after == items.begin() || std::string_view((after - 1)->text) != s) return false;
  *index = (after - 1) - items.begin();
  return true;
}
