// Fuzzes whole conversion runs. One input holds the ACIP text and up to four
// table files, separated by the byte 0x1E; every run must end and must write
// a complete document, whatever the bytes.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "convert/CConvertACIP.h"
#include "convert/Fonts.h"
#include "tests/support/RecordingHost.h"
#include "toolkit/FileErrors.h"

namespace {

// In none of the converter's character sets, so reserving it hides nothing:
// it converts as any other letter byte (0x1F, say) would.
constexpr char kSeparator = '\x1e';

constexpr const char* kTableNames[] = {"Prefix.txt", "Sanskrit.txt", "Xtras.txt", "Suffix.txt"};

std::string folder;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "engine_fuzzer: %s\n", what.c_str());
  std::abort();
}

void RemoveFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

// A RAM-backed folder when there is one: the run writes six files per input.
void MakeFolder() {
  std::string base = "/dev/shm";
  if (::access(base.c_str(), W_OK) != 0) base = std::filesystem::temp_directory_path().string();
  std::string tmpl = base + "/acip-fuzz-XXXXXX";
  if (::mkdtemp(tmpl.data()) == nullptr) Fail("cannot make a folder in " + base);
  folder = tmpl;
  std::atexit(RemoveFolder);
}

std::string PathOf(const char* name) { return folder + "/" + name; }

void WriteFile(const std::string& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Fail("cannot create " + path);
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n <= 0) Fail("cannot write " + path);
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  ::close(fd);
}

std::string ReadFile(const std::string& path) {
  std::string bytes;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail("cannot open " + path);
  char chunk[1 << 14];
  ssize_t n;
  while ((n = ::read(fd, chunk, sizeof chunk)) > 0) bytes.append(chunk, static_cast<size_t>(n));
  ::close(fd);
  return bytes;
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

// With table values free of RTF specials, everything the converter writes
// between header and trailer must keep the groups as the header left them:
// the document closes (depth 0) exactly at the trailer's second brace.
void CheckGroups(const std::string& doc) {
  int depth = 0;
  for (size_t i = 0; i < doc.size(); ++i) {
    const char c = doc[i];
    if (c == '\\') {
      ++i;  // an escaped brace or backslash, or the first letter of a control word
    } else if (c == '{') {
      ++depth;
    } else if (c == '}' && --depth == 0) {
      if (i != doc.size() - 2) Fail("the document's group closes at byte " + std::to_string(i));
      return;
    }
  }
  Fail("the document's group never closes");
}

// Until the input first ends, the progress texts come at each multiple of
// 2000 bytes read, once each, and the end-of-input text gives the size.
void CheckStatuses(const RecordingHost& host, size_t inputSize) {
  static const std::string kEnd = "Converted input file: ";
  static const std::string kProgress = "Convert input file: ";
  std::int64_t nextProgress = 2000;
  for (const std::string& s : host.statuses) {
    if (s.rfind(kEnd, 0) == 0) {
      if (s != kEnd + std::to_string(inputSize) + " characters") Fail("end-of-input text: " + s);
      return;
    }
    if (s.rfind(kProgress, 0) == 0) {
      if (s != kProgress + std::to_string(nextProgress) + " characters converted.") {
        Fail("progress text: " + s);
      }
      nextProgress += 2000;
    }
  }
  Fail("no end-of-input text");
}

void CheckDocument(const std::string& doc, bool plainTables) {
  std::string header;
  for (std::string_view part : kHeader) header += part;
  if (doc.compare(0, header.size(), header) != 0)
    Fail("the document does not start with the header");
  if (doc.size() < header.size() + kTrailer.size() ||
      doc.compare(doc.size() - kTrailer.size(), kTrailer.size(), kTrailer) != 0) {
    Fail("the document does not end with the trailer");
  }
  if (plainTables) CheckGroups(doc);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  MakeFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::vector<std::string_view> pieces =
      Pieces(std::string_view(reinterpret_cast<const char*>(data), size));
  bool plainTables = true;
  for (size_t t = 0; t < 4; ++t) {
    const std::string path = PathOf(kTableNames[t]);
    if (t + 1 < pieces.size()) {
      WriteFile(path, pieces[t + 1]);
      plainTables = plainTables && !HasRtfSpecial(pieces[t + 1]);
    } else {
      ::unlink(path.c_str());  // a missing table file is skipped
    }
  }
  const std::string input = PathOf("in.acp");
  const std::string output = PathOf("in.acp.rtf");
  WriteFile(input, pieces[0]);

  // Two runs on one converter: the second finds every table entry twice and
  // starts from the state the first left.
  CConvertACIP converter;
  converter.SetTableFolder(folder);
  for (int run = 0; run < 2; ++run) {
    RecordingHost host(input, output);
    try {
      converter.Convert(host);
    } catch (const EFileStreamError& e) {
      Fail(std::string("run failed: ") + e.what());
    }
    CheckStatuses(host, pieces[0].size());
    CheckDocument(ReadFile(output), plainTables);
  }
  return 0;
}
