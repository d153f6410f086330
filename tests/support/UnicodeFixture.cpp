// Unicode runs in memory.
#include "tests/support/UnicodeFixture.h"

#include <cstdio>
#include <utility>

#include "api/Convert.h"
#include "toolkit/FileErrors.h"

UnicodeRun RunUnicode(const std::string& acip, UnicodeFormat format, std::size_t cacheSlots) {
  StringSource in(acip, "in.acp");
  UnicodeRun run;
  StringSink out(&run.output);
  RecordingApiHost host;
  UnicodeConverter converter;
  converter.SetSyllableCacheSlots(cacheSlots);
  converter.Convert(in, out, format, in.Name(), host);
  run.warnings = std::move(host.warnings);
  run.statuses = std::move(host.statuses);
  return run;
}

void ConvertUnicodeFile(UnicodeConverter& converter, const std::string& input,
                        const std::string& output, UnicodeFormat format, Host& host) {
  FileSource in(input);
  FileSink out(output, {ProtectedFile{in.Identity(), kSameFileReason}});
  converter.Convert(in, out, format, input, host);
  out.Close();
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
