// The four lookup tables: loading from token files, keys, lookups, the tries.
#include "convert/Tables.h"

#include <array>

#include "convert/CConvertACIP.h"
#include "convert/Fonts.h"
#include "toolkit/FileErrors.h"
#include "toolkit/TFileStream.h"

namespace {

// The key fragment of every byte, built once: "0+" ... "127+", "-128+" ... "-1+".
const std::array<std::string, 256>& ByteKeys() {
  static const std::array<std::string, 256> keys = [] {
    std::array<std::string, 256> k;
    for (int b = 0; b < 256; ++b) k[b] = std::to_string(b < 128 ? b : b - 256) + "+";
    return k;
  }();
  return keys;
}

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

}  // namespace

void EncodeKeyInto(std::string_view text, std::string* key) {
  const auto& keys = ByteKeys();
  key->clear();
  for (char c : text) key->append(keys[static_cast<unsigned char>(c)]);
}

std::string EncodeKey(std::string_view text) {
  std::string key;
  EncodeKeyInto(text, &key);
  return key;
}

const std::string* Lookup(std::string_view text, const TStringList& table) {
  thread_local std::string key;
  EncodeKeyInto(text, &key);
  std::int64_t index;
  if (!table.Find(key, &index)) return nullptr;
  const TStringList* values = table.Objects(index);
  if (values == nullptr || values->Count() == 0) return nullptr;
  return &values->Strings(0);
}

std::string CConvertACIP::TablePath(const char* bareName) const {
  if (tableFolder.empty()) return bareName;
  if (tableFolder.back() == '/') return tableFolder + bareName;
  return tableFolder + "/" + bareName;
}

bool CConvertACIP::LoadTable(const std::string& fileName, TStringList& table) {
  host->ShowStatus("Initialize File: " + fileName);
  std::unique_ptr<TFileStream> file;
  try {
    file = std::make_unique<TFileStream>(fileName, kFmOpenReadShared);
  } catch (const EFOpenError&) {
    return false;
  }
  std::string key;
  std::string value;
  try {
    while (ReadToken(*file, &key) && ReadToken(*file, &value)) {
      auto values = std::make_unique<TStringList>();
      values->Add(value);
      table.AddObject(EncodeKey(key), std::move(values));
    }
  } catch (const EReadError&) {
    // A read error ends the table as the end of the file would.
  }
  file.reset();
  table.Sort();
  host->ShowList(table);
  return true;
}

bool CConvertACIP::TryTable(const TStringList& table, bool mantra) {
  const std::string* value = Lookup(state.cluster, table);
  if (value == nullptr) return false;
  if (mantra) SwitchFont(kFontLMantra);
  output->WriteGlyphs(*value);
  return true;
}
