// The index from raw cluster bytes to the four tables' values.
#include "convert/ClusterIndex.h"

std::string DecodeKey(std::string_view key) {
  std::string bytes;
  int value = 0;
  bool negative = false;
  for (char c : key) {
    if (c == '-') {
      negative = true;
    } else if (c == '+') {
      bytes.push_back(static_cast<char>(negative ? -value : value));
      value = 0;
      negative = false;
    } else {
      value = value * 10 + (c - '0');
    }
  }
  return bytes;
}

void ClusterIndex::Build(const TStringList* const (&tables)[kTables]) {
  index.clear();
  for (int t = 0; t < kTables; ++t) {
    const TStringList& table = *tables[t];
    // Sorted and stable, so the last of equal keys is the one loaded last.
    for (std::int64_t i = 0; i < table.Count(); ++i) {
      const TStringList* values = table.Objects(i);
      if (values == nullptr || values->Count() == 0) continue;
      index[DecodeKey(table.Strings(i))].value[t] = &values->Strings(0);
    }
  }
}

const ClusterIndex::Values* ClusterIndex::Find(const std::string& cluster) const {
  const auto it = index.find(cluster);
  return it != index.end() ? &it->second : nullptr;
}
