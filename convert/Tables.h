// The table files' names and paths; table keys and lookups: a cluster's bytes
// as signed decimals, each ended by '+'.
#ifndef ACIP_CONVERT_TABLES_H_
#define ACIP_CONVERT_TABLES_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/TStringList.h"

// The bare names of the four table files, in the order a run loads them.
inline constexpr std::array<const char*, 4> kTableFileNames = {"Prefix.txt", "Sanskrit.txt",
                                                               "Xtras.txt", "Suffix.txt"};

// The most bytes a table file may hold. The largest tables in use hold a few
// kilobytes; this bound keeps a wrong file (an image, a disk) from filling
// memory.
inline constexpr std::int64_t kMostTableBytes = std::int64_t{64} << 20;

// The reason given for a table file larger than kMostTableBytes.
inline constexpr const char* kTooLargeTableReason = "a table may hold at most 64 MiB";

// What tells one reading of a table file from the next: the path, the file
// it names, its size and its modification and change times. A file written
// again (or whose owner or mode changed) has another stamp.
struct TableStamp {
  std::string path;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedSeconds = 0;
  std::int64_t modifiedNanoseconds = 0;
  std::int64_t changedSeconds = 0;
  std::int64_t changedNanoseconds = 0;
  bool operator==(const TableStamp&) const = default;
};

// A file modified this recently may change again within the same tick of
// its file system's clock, keeping its stamp: such a stamp proves nothing.
inline constexpr std::int64_t kUnsettledSeconds = 2;

// What a table holds when it holds one reading of one file alone: the
// file's stamp before the reading and, while that stamp proves nothing (see
// IsSettled), the bytes read, which the file must still hold.
struct TableReading {
  std::optional<TableStamp> stamp;
  std::optional<std::string> bytes;
};

// True when the regular file at path holds exactly bytes (false when it
// cannot be read).
bool HoldsBytes(const std::string& path, const std::string& bytes);

// The stamp of the regular file at path now; nothing when there is none.
std::optional<TableStamp> StampOf(const std::string& path);

// True when stamp's modification time lies kUnsettledSeconds or more in the
// past, so that any later writing gives the file another stamp.
bool IsSettled(const TableStamp& stamp);

// The path of the file bareName in folder: bareName alone when folder is
// empty (the current directory), else the two joined by one '/'.
std::string TablePathIn(std::string_view folder, std::string_view bareName);

// The key of text: each byte as a signed 8-bit decimal followed by "+",
// e.g. "KHY" gives "75+72+89+" and the byte 0xE9 gives "-23+".
std::string EncodeKey(std::string_view text);

// REQUIRES: table sorted. The value of the entry whose key is EncodeKey(text)
// (of several, the one loaded last), or nullptr. The pointer is valid until
// the table changes.
const std::string* Lookup(std::string_view text, const TStringList& table);

#endif  // ACIP_CONVERT_TABLES_H_
