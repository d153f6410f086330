// One hash lookup per cluster for all four tables, built once per run.
#ifndef ACIP_CONVERT_CLUSTERINDEX_H_
#define ACIP_CONVERT_CLUSTERINDEX_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/TStringList.h"

class ClusterIndex {
 public:
  static constexpr int kTables = 4;

  // The value each table holds for one cluster, nullptr where it holds none.
  struct Values {
    const std::string* value[kTables];
  };

  // Indexes the raw key bytes of every entry of tables[0..3], each table
  // sorted. Of equal keys the one Lookup finds (loaded last) wins. The
  // pointers stay valid until a table changes.
  void Build(const TStringList* const (&tables)[kTables]);

  // The values of cluster, or nullptr when no table holds it. For every
  // table t, value[t] is what Lookup(cluster, *tables[t]) gives.
  const Values* Find(std::string_view cluster) const;

 private:
  // A key of up to 16 bytes is told apart by its size and two words of its
  // bytes; a longer one by its bytes as well.
  struct Words {
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    std::uint64_t size = 0;  // 0: a free slot (table keys are never empty)
  };
  struct Entry {
    Words words;
    std::string longKey;  // the bytes, only for keys over 16 bytes
    Values values{};
  };

  static Words WordsOf(std::string_view key);
  static bool Matches(const Entry& entry, const Words& words, std::string_view key);

  // Open addressing over a power of two of slots, at most half full. The
  // hashes are probed apart from the entries, so a probe stays in a few
  // cache lines; 0 marks a free slot (a hash is never 0).
  std::vector<std::uint64_t> hashes;
  std::vector<Entry> entries;
  int shift = 62;  // a hash's top bits, shifted down by this, pick a slot
};

// The bytes whose key is key (the inverse of EncodeKey).
std::string DecodeKey(std::string_view key);

// Replaces *bytes by DecodeKey(key), reusing its storage.
void DecodeKeyInto(std::string_view key, std::string* bytes);

#endif  // ACIP_CONVERT_CLUSTERINDEX_H_
