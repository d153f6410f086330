// One lookup per cluster for all four tables, built once per run.
#ifndef ACIP_CONVERT_CLUSTERINDEX_H_
#define ACIP_CONVERT_CLUSTERINDEX_H_

#include <string>
#include <string_view>
#include <unordered_map>

#include "toolkit/TStringList.h"

class ClusterIndex {
 public:
  enum class Table { kPrefix, kSanskrit, kXtras, kSuffix };
  static constexpr int kTables = 4;

  // The value each table holds for one cluster, nullptr where it holds none.
  struct Values {
    const std::string* value[kTables] = {};
    const std::string* Of(Table table) const { return value[static_cast<int>(table)]; }
  };

  // Indexes the raw key bytes of every entry of tables[0..3] (in the order of
  // Table), each table sorted. Of equal keys the one Lookup finds (loaded
  // last) wins. The pointers stay valid until a table changes.
  void Build(const TStringList* const (&tables)[kTables]);

  // The values of cluster, or nullptr when no table holds it. For every
  // table t, value[t] is what Lookup(cluster, *tables[t]) gives.
  const Values* Find(const std::string& cluster) const;

 private:
  std::unordered_map<std::string, Values> index;
};

// The bytes whose key is key (the inverse of EncodeKey).
std::string DecodeKey(std::string_view key);

#endif  // ACIP_CONVERT_CLUSTERINDEX_H_
