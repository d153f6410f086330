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
  struct Slot {
    std::uint64_t hash = 0;
    std::string key;  // empty: a free slot (table keys are never empty)
    Values values{};
  };

  std::vector<Slot> slots;  // a power of two, at most half full
};

// The bytes whose key is key (the inverse of EncodeKey).
std::string DecodeKey(std::string_view key);

// Replaces *bytes by DecodeKey(key), reusing its storage.
void DecodeKeyInto(std::string_view key, std::string* bytes);

#endif  // ACIP_CONVERT_CLUSTERINDEX_H_
