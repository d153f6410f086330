// One lookup per cluster for all four tables, built once per run.
#ifndef ACIP_CONVERT_CLUSTERINDEX_H_
#define ACIP_CONVERT_CLUSTERINDEX_H_

#include <cstdint>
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
  // Clusters are a few bytes: a byte-at-a-time hash (FNV-1a) costs less than
  // the standard one.
  struct ClusterHash {
    std::size_t operator()(const std::string& cluster) const {
      std::uint64_t h = 0xCBF29CE484222325ull;
      for (char c : cluster) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
      return static_cast<std::size_t>(h);
    }
  };

  std::unordered_map<std::string, Values, ClusterHash> index;
};

// The bytes whose key is key (the inverse of EncodeKey).
std::string DecodeKey(std::string_view key);

#endif  // ACIP_CONVERT_CLUSTERINDEX_H_
