// Fuzzes whole conversions into the glyph format, in memory: through the
// API, and on one engine twice. One input holds the ACIP text and up to four
// table files, separated by the byte 0x1E (the tables are files, as the
// engine reads them); every conversion must end and must give a complete
// document with the status texts of a run, whatever the bytes, also the
// second on one converter, which finds every table entry twice and starts
// from the state the first left.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "api/Convert.h"
#include "convert/CConvertACIP.h"
#include "convert/Tables.h"
#include "tests/support/Documents.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/TempDir.h"
#include "tests/support/UnicodeFixture.h"

namespace {

// In none of the converter's character sets, so reserving it hides nothing:
// it converts as any other letter byte (0x1F, say) would.
constexpr char kSeparator = '\x1e';

// A RAM-backed folder when there is one: each input writes its tables.
// Removed when the process ends.
TempDir& Folder() {
  static TempDir folder(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "");
  return folder;
}

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "engine_fuzzer: %s\n", what.c_str());
  std::abort();
}

// Splits data at every separator: the ACIP text first, then the tables.
std::vector<std::string_view> Pieces(std::string_view data) {
  std::vector<std::string_view> pieces;
  for (;;) {
    size_t at = data.find(kSeparator);
    pieces.push_back(data.substr(0, at));
    if (at == std::string_view::npos || pieces.size() == 5) break;
    data.remove_prefix(at + 1);
  }
  return pieces;
}

bool HasRtfSpecial(std::string_view bytes) {
  return bytes.find_first_of("\\{}") != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::vector<std::string_view> pieces =
      Pieces(std::string_view(reinterpret_cast<const char*>(data), size));
  TempDir& folder = Folder();
  bool plainTables = true;
  for (size_t t = 0; t < 4; ++t) {
    const std::string path = folder.Path(kTableFileNames[t]);
    if (t + 1 < pieces.size()) {
      folder.Write(kTableFileNames[t], std::string(pieces[t + 1]));
      plainTables = plainTables && !HasRtfSpecial(pieces[t + 1]);
    } else {
      ::unlink(path.c_str());  // a missing table file is skipped
    }
  }
  const std::string_view acip = pieces[0];
  const auto acipSize = static_cast<std::int64_t>(acip.size());
  auto check = [&](const std::vector<std::string>& statuses, const std::string& doc) {
    std::string fault = StatusFault(statuses, acipSize);
    if (fault.empty()) fault = DocumentFault(doc, plainTables);
    if (!fault.empty()) Fail(fault);
  };
  try {
    ConvertOptions options;  // the glyph format
    options.tableFolder = folder.Path();
    options.locateWarnings = true;
    RecordingApiHost host;
    check(host.statuses, ConvertString(acip, options, &host));

    CConvertACIP converter;
    converter.SetTableFolder(folder.Path());
    for (int run = 0; run < 2; ++run) {
      RecordingHost host("", "");
      StringSource in(acip);
      std::string doc;
      StringSink out(&doc);
      converter.LoadTables(host);
      converter.Convert(in, out, host);
      if (run == 1) check(host.statuses, doc);
    }
  } catch (const EFileStreamError& e) {
    Fail(std::string("conversion failed: ") + e.what());
  }
  return 0;
}
