// The four lookup tables: their paths, loading from token files, keys,
// lookups, the tries.
#include "convert/Tables.h"

#include <sys/stat.h>

#include <cerrno>
#include <ctime>
#include <memory>

#include "convert/CConvertACIP.h"
#include "convert/Fonts.h"
#include "toolkit/FileErrors.h"
#include "toolkit/Progress.h"
#include "toolkit/TFileStream.h"

namespace {

bool IsTableSpace(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads the next white-space-separated token, whole whatever its length.
// Returns false when only white space is left.
bool ReadToken(TFileStream& file, std::string* token) {
  token->clear();
  unsigned char c;
  do {
    if (!file.ReadByte(&c)) return false;
  } while (IsTableSpace(c));
  do {
    token->push_back(static_cast<char>(c));
  } while (file.ReadByte(&c) && !IsTableSpace(c));
  return true;
}

// True when nothing stands at path (nor at the end of a symbolic link).
bool DoesNotExist(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

}  // namespace

std::string EncodeKey(std::string_view text) {
  std::string key;
  for (char c : text) {
    key += std::to_string(static_cast<signed char>(c));
    key += '+';
  }
  return key;
}

const std::string* Lookup(std::string_view text, const TStringList& table) {
  std::int64_t index;
  if (!table.Find(EncodeKey(text), &index)) return nullptr;
  const TStringList* values = table.Objects(index);
  if (values == nullptr || values->Count() == 0) return nullptr;
  return &values->Strings(0);
}

std::optional<TableStamp> StampOf(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  TableStamp stamp;
  stamp.path = path;
  stamp.device = static_cast<std::uint64_t>(st.st_dev);
  stamp.inode = static_cast<std::uint64_t>(st.st_ino);
  stamp.size = static_cast<std::int64_t>(st.st_size);
  stamp.modifiedSeconds = static_cast<std::int64_t>(st.st_mtim.tv_sec);
  stamp.modifiedNanoseconds = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
  stamp.changedSeconds = static_cast<std::int64_t>(st.st_ctim.tv_sec);
  stamp.changedNanoseconds = static_cast<std::int64_t>(st.st_ctim.tv_nsec);
  return stamp;
}

bool IsSettled(const TableStamp& stamp) {
  struct timespec now;
  if (::clock_gettime(CLOCK_REALTIME, &now) != 0) return false;
  return static_cast<std::int64_t>(now.tv_sec) - stamp.modifiedSeconds >= kUnsettledSeconds;
}

std::string TablePathIn(std::string_view folder, std::string_view bareName) {
  std::string path(folder);
  if (!path.empty() && path.back() != '/') path += '/';
  path += bareName;
  return path;
}

bool CConvertACIP::LoadTable(const std::string& fileName, TStringList& table,
                             std::optional<TableStamp>* stamp) {
  if (stamp != nullptr) stamp->reset();
  host->ShowStatus(InitializeText(fileName));
  RefuseNulInName(fileName);
  // Only a file's bytes are a table: a pipe would wait for ever, a device
  // such as /dev/zero never end. (A folder is refused on opening.)
  // The stamp is taken before the reading, so that a change made during it
  // gives the next run another stamp.
  const std::optional<TableStamp> before = StampOf(fileName);
  struct stat st;
  if (::stat(fileName.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
    if (!S_ISREG(st.st_mode)) throw EFOpenError(fileName, kNotRegularReason);
    if (st.st_size > kMostTableBytes) throw EFOpenError(fileName, kTooLargeTableReason);
  }
  std::unique_ptr<TFileStream> file;
  try {
    file = std::make_unique<TFileStream>(fileName, kFmOpenReadShared);
  } catch (const EFOpenError&) {
    // Only a table that is not there is missing; one that is there but
    // cannot be opened (no permission, no descriptor left) would turn the
    // document into Latin unannounced: that is the run's error.
    if (!DoesNotExist(fileName)) throw;
    host->TableMissing(fileName);
    return false;
  }
  // Writing the document over a table would lose it.
  filesRead.push_back(ProtectedFile{file->Identity(), kTableFileReason});
  std::string key;
  std::string value;
  // A read error is thrown on: a table cut short is no table.
  while (ReadToken(*file, &key) && ReadToken(*file, &value)) {
    // A file that grew after it was measured.
    if (file->Position() > kMostTableBytes) throw EReadError(fileName, kTooLargeTableReason);
    auto values = std::make_unique<TStringList>();
    values->Add(value);
    table.AddObject(EncodeKey(key), std::move(values));
  }
  // A file put in the place of the one stamped is not the one read.
  const bool stamped = before && file->Identity() == FileIdentity{before->device, before->inode} &&
                       IsSettled(*before);
  file.reset();
  table.Sort();
  if (stamp != nullptr && stamped) *stamp = before;
  host->ShowList(table);
  return true;
}

bool CConvertACIP::ReuseTable(const std::string& fileName, const TStringList& table,
                              const std::optional<TableStamp>& kept) {
  if (!kept || kept->path != fileName) return false;
  const std::optional<TableStamp> now = StampOf(fileName);
  if (!now || *now != *kept) return false;
  host->ShowStatus(InitializeText(fileName));
  filesRead.push_back(ProtectedFile{FileIdentity{now->device, now->inode}, kTableFileReason});
  host->ShowList(table);
  return true;
}

bool CConvertACIP::TryTable(ClusterIndex::Table table, bool mantra) {
  const std::string* value = clusterValues != nullptr ? clusterValues->Of(table) : nullptr;
  if (value == nullptr) return false;
  if (mantra) SwitchFont(kFontLMantra);
  output->WriteGlyphs(*value);
  return true;
}
