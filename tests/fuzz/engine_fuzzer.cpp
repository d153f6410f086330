// Fuzzes whole conversion runs. One input holds the ACIP text and up to four
// table files, separated by the byte 0x1E; every run must end and must write
// a complete document, whatever the bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "convert/CConvertACIP.h"
#include "tests/support/Documents.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/TempDir.h"
#include "toolkit/FileErrors.h"

namespace {

// In none of the converter's character sets, so reserving it hides nothing:
// it converts as any other letter byte (0x1F, say) would.
constexpr char kSeparator = '\x1e';

constexpr const char* kTableNames[] = {"Prefix.txt", "Sanskrit.txt", "Xtras.txt", "Suffix.txt"};

// A RAM-backed folder when there is one: the run writes six files per input.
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
    const std::string path = folder.Path(kTableNames[t]);
    if (t + 1 < pieces.size()) {
      folder.Write(kTableNames[t], std::string(pieces[t + 1]));
      plainTables = plainTables && !HasRtfSpecial(pieces[t + 1]);
    } else {
      ::unlink(path.c_str());  // a missing table file is skipped
    }
  }
  const std::string input = folder.Write("in.acp", std::string(pieces[0]));
  const std::string output = folder.Path("in.acp.rtf");

  // Two runs on one converter: the second finds every table entry twice and
  // starts from the state the first left.
  CConvertACIP converter;
  converter.SetTableFolder(folder.Path());
  for (int run = 0; run < 2; ++run) {
    RecordingHost host(input, output);
    try {
      converter.Convert(host);
    } catch (const EFileStreamError& e) {
      Fail(std::string("run failed: ") + e.what());
    }
    std::string fault = StatusFault(host.statuses, static_cast<std::int64_t>(pieces[0].size()));
    if (fault.empty()) fault = DocumentFault(ReadFileBytes(output), plainTables);
    if (!fault.empty()) Fail(fault);
  }
  return 0;
}
