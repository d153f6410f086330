// The four lookup tables: their paths, loading from token files, keys,
// lookups, the tries.
#include "convert/Tables.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Reads the next white-space-separated token, whole whatever its length,
// appending every byte read to *read when given. Returns false when only
// white space is left.
bool ReadToken(TFileStream& file, std::string* token, std::string* read) {
  token->clear();
  unsigned char c;
  do {
    if (!file.ReadByte(&c)) return false;
    if (read != nullptr) read->push_back(static_cast<char>(c));
  } while (IsTableSpace(c));
  do {
    token->push_back(static_cast<char>(c));
    if (!file.ReadByte(&c)) break;
    if (read != nullptr) read->push_back(static_cast<char>(c));
  } while (!IsTableSpace(c));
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

bool HoldsBytes(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              st.st_size == static_cast<off_t>(bytes.size());
  // One byte more than expected is read, so that a file that grew is told.
  std::string now(bytes.size() + 1, '\0');
  std::size_t got = 0;
  while (same && got < now.size()) {
    const ssize_t n = ::read(fd, now.data() + got, now.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) same = false;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return same && got == bytes.size() && now.compare(0, got, bytes) == 0;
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
                             TableReading* reading) {
  if (reading != nullptr) *reading = TableReading{};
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
  // A file modified a moment ago may change again without changing its
  // stamp: then the bytes read are kept, which it must still hold.
  const bool settled = before && IsSettled(*before);
  std::string read;
  std::string* const keep = reading != nullptr && before && !settled ? &read : nullptr;
  // A read error is thrown on: a table cut short is no table.
  while (ReadToken(*file, &key, keep) && ReadToken(*file, &value, keep)) {
    // A file that grew after it was measured.
    if (file->Position() > kMostTableBytes) throw EReadError(fileName, kTooLargeTableReason);
    auto values = std::make_unique<TStringList>();
    values->Add(value);
    table.AddObject(EncodeKey(key), std::move(values));
  }
  // A file put in the place of the one stamped is not the one read.
  const bool stamped = before && file->Identity() == FileIdentity{before->device, before->inode};
  file.reset();
  table.Sort();
  if (reading != nullptr && stamped) {
    reading->stamp = before;
    if (!settled) reading->bytes = std::move(read);
  }
  host->ShowList(table);
  return true;
}

bool CConvertACIP::ReuseTable(const std::string& fileName, const TStringList& table,
                              TableReading& kept) {
  if (!kept.stamp || kept.stamp->path != fileName) return false;
  const std::optional<TableStamp> now = StampOf(fileName);
  if (!now) return false;
  if (kept.bytes) {
    // Read while its stamp proved nothing, or written again since: the
    // same bytes give the same table. The stamp is taken before they are
    // read, as for a reading.
    if (!HoldsBytes(fileName, *kept.bytes)) return false;
    kept.stamp = now;
    if (IsSettled(*now)) kept.bytes.reset();
  } else if (*now != *kept.stamp) {
    return false;
  }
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
