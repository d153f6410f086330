// The four lookup tables: loading from token files, keys, lookups, the tries.
#include "convert/Tables.h"

#include <array>
#include <cstring>

#include "convert/CConvertACIP.h"
#include "convert/Fonts.h"
#include "toolkit/FileErrors.h"
#include "toolkit/TFileStream.h"

namespace {

// The key fragment of every byte: "0+" ... "127+", "-128+" ... "-1+",
// each padded to eight bytes so that a key is built with fixed-size copies.
struct Fragment {
  char text[8];
  std::size_t size;
};

constexpr std::size_t kLongestFragment = 5;  // "-128+"

constexpr std::array<Fragment, 256> MakeFragments() {
  std::array<Fragment, 256> f{};
  for (int b = 0; b < 256; ++b) {
    int v = b < 128 ? b : 256 - b;
    char digits[3];
    int n = 0;
    do {
      digits[n++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v > 0);
    std::size_t size = 0;
    if (b >= 128) f[b].text[size++] = '-';
    while (n > 0) f[b].text[size++] = digits[--n];
    f[b].text[size++] = '+';
    f[b].size = size;
  }
  return f;
}

constinit const std::array<Fragment, 256> kFragments = MakeFragments();

// Writes the key of text to out, which must hold kLongestFragment * text.size()
// + 8 bytes; returns its length.
std::size_t EncodeKeyTo(std::string_view text, char* out) {
  char* p = out;
  for (char c : text) {
    const Fragment& f = kFragments[static_cast<unsigned char>(c)];
    std::memcpy(p, f.text, sizeof f.text);
    p += f.size;
  }
  return static_cast<std::size_t>(p - out);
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
  key->resize(kLongestFragment * text.size() + 8);
  key->resize(EncodeKeyTo(text, key->data()));
}

std::string EncodeKey(std::string_view text) {
  std::string key;
  EncodeKeyInto(text, &key);
  return key;
}

const std::string* Lookup(std::string_view text, const TStringList& table) {
  // Clusters are short: their keys are built on the stack.
  constexpr std::size_t kShort = 64;
  char shortKey[kLongestFragment * kShort + 8];
  std::string_view key;
  if (text.size() <= kShort) {
    key = std::string_view(shortKey, EncodeKeyTo(text, shortKey));
  } else {
    thread_local std::string longKey;
    EncodeKeyInto(text, &longKey);
    key = longKey;
  }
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
    host->TableMissing(fileName);
    return false;
  }
  // Writing the document over a table would lose it.
  filesRead.push_back(ProtectedFile{file->Identity(), kTableFileReason});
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

bool CConvertACIP::TryTable(TableIndex table, bool mantra) {
  const std::string* value = clusterValues != nullptr ? clusterValues->value[table] : nullptr;
  if (value == nullptr) return false;
  if (mantra) SwitchFont(kFontLMantra);
  output->WriteGlyphs(*value);
  return true;
}
