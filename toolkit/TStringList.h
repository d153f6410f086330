// A list of byte strings, each with an optional owned value list attached.
#ifndef ACIP_TOOLKIT_TSTRINGLIST_H_
#define ACIP_TOOLKIT_TSTRINGLIST_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TStringList {
 public:
  TStringList() = default;
  TStringList(const TStringList&) = delete;
  TStringList& operator=(const TStringList&) = delete;

  // The number of strings.
  std::int64_t Count() const { return static_cast<std::int64_t>(items.size()); }

  // Appends s with no object attached.
  void Add(std::string s);

  // Appends s with object attached; the list owns object from now on.
  void AddObject(std::string s, std::unique_ptr<TStringList> object);

  // Orders the strings by plain byte value. Stable: equal strings keep the
  // order in which they were added.
  void Sort();

  // REQUIRES: Sort() since the last addition.
  // Returns true when s is in the list, with *index at the last of the
  // equal strings (the one added last).
  bool Find(std::string_view s, std::int64_t* index) const;

  // REQUIRES: 0 <= index < Count(). The string at index.
  const std::string& Strings(std::int64_t index) const { return items[index].text; }

  // REQUIRES: 0 <= index < Count(). The object at index, or nullptr.
  const TStringList* Objects(std::int64_t index) const { return items[index].object.get(); }

  // Removes every string and frees the attached objects.
  void Clear() { items.clear(); }

 private:
  struct Item {
    std::string text;
    std::unique_ptr<TStringList> object;
  };
  std::vector<Item> items;
};

#endif  // ACIP_TOOLKIT_TSTRINGLIST_H_
