// Unicode runs in a temporary folder.
#include "tests/unicode/UnicodeFixture.h"

#include <cstdio>

UnicodeRun RunUnicode(const std::string& acip, UnicodeFormat format, std::size_t cacheSlots) {
  TempDir dir;
  dir.Write("in.acp", acip);
  RecordingUnicodeHost host(dir.Path("in.acp"), dir.Path("out"));
  UnicodeConverter converter;
  converter.SetSyllableCacheSlots(cacheSlots);
  converter.Convert(host, format);
  return UnicodeRun{dir.Read("out"), host.warnings, host.statuses};
}

std::string Shown(std::u32string_view text) {
  std::string s;
  for (char32_t c : text) {
    if (!s.empty()) s += ' ';
    if (c > 0x20 && c < 0x7F) {
      s += static_cast<char>(c);
    } else {
      char hex[16];
      std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(c));
      s += hex;
    }
  }
  return s;
}
