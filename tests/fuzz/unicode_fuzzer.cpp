// Fuzzes whole Unicode runs: any bytes as ACIP, through every writer. Each
// run must end with a complete document in valid UTF-8, the progress texts
// of the glyph engine, warnings in input order, the same text with the
// syllable cache as without it, TEI that is well-formed XML with the
// Tibetan of the text, and EWTS in printable ASCII, its brackets balanced,
// that the strict reader reads back to the text.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/EwtsReader.h"
#include "tests/support/Utf8.h"
#include "tests/support/XmlCheck.h"
#include "toolkit/FileErrors.h"
#include "unicode/Diagnostics.h"
#include "unicode/UnicodeConverter.h"

namespace {

std::string folder;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "unicode_fuzzer: %s\n", what.c_str());
  std::abort();
}

void RemoveFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

void MakeFolder() {
  std::string base = "/dev/shm";
  if (::access(base.c_str(), W_OK) != 0) base = std::filesystem::temp_directory_path().string();
  std::string tmpl = base + "/acip-ufuzz-XXXXXX";
  if (::mkdtemp(tmpl.data()) == nullptr) Fail("cannot make a folder in " + base);
  folder = tmpl;
  std::atexit(RemoveFolder);
}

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

class FuzzHost : public UnicodeHost {
 public:
  FuzzHost(std::string input, std::string output) : input(input), output(output) {}
  std::string InputFileName() override { return input; }
  std::string OutputFileName() override { return output; }
  void ShowStatus(const std::string& text) override { statuses.push_back(text); }
  void Warn(const Warning& w) override {
    if (!warnings.empty() && w.offset < warnings.back().offset) Fail("warnings out of order");
    if (w.line < 1 || w.column < 1) Fail("a warning before the first line or column");
    if (w.text.size() > kMostWarningBytes) Fail("a warning text past its bound");
    warnings.push_back(w);
  }

  std::string input;
  std::string output;
  std::vector<std::string> statuses;
  std::vector<Warning> warnings;
};

bool ValidUtf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    std::size_t n = c < 0x80                ? 1
                    : c >= 0xC2 && c < 0xE0 ? 2
                    : c >= 0xE0 && c < 0xF0 ? 3
                    : c >= 0xF0 && c < 0xF5 ? 4
                                            : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k) {
      if ((b(i + k) & 0xC0) != 0x80) return false;
    }
    if (n == 3 && ((c == 0xE0 && b(i + 1) < 0xA0) || (c == 0xED && b(i + 1) >= 0xA0))) return false;
    if (n == 4 && ((c == 0xF0 && b(i + 1) < 0x90) || (c == 0xF4 && b(i + 1) >= 0x90))) return false;
    i += n;
  }
  return true;
}

void CheckStatuses(const FuzzHost& host, std::size_t size) {
  std::vector<std::string> expected;
  for (std::size_t at = 2000; at <= size; at += 2000) {
    expected.push_back("Convert input file: " + std::to_string(at) + " characters converted.");
  }
  expected.push_back("Converted input file: " + std::to_string(size) + " characters");
  if (host.statuses != expected) Fail("status texts differ from the glyph engine's");
}

void CheckRtf(const std::string& doc) {
  if (doc.rfind("{\\rtf1", 0) != 0) Fail("RTF does not start with {\\rtf1");
  int depth = 0;
  for (std::size_t i = 0; i < doc.size(); ++i) {
    const auto c = static_cast<unsigned char>(doc[i]);
    if (c >= 0x80) Fail("RTF byte past ASCII at " + std::to_string(i));
    if (c == '\\') {
      ++i;
    } else if (c == '{') {
      ++depth;
    } else if (c == '}' && --depth == 0 && i + 2 != doc.size()) {
      Fail("the RTF document closes at byte " + std::to_string(i));
    }
  }
  if (depth != 0 || doc.substr(doc.size() - 2) != "}\n") Fail("the RTF document is not closed");
}

void CheckHtml(const std::string& doc) {
  static const std::string kStart = "<div class=\"text\">";
  static const std::string kEnd = "</div>\n</body>\n</html>\n";
  if (doc.rfind("<!DOCTYPE html>\n<html lang=\"bo\">", 0) != 0) Fail("HTML header");
  const std::size_t start = doc.find(kStart);
  if (start == std::string::npos || doc.size() < kEnd.size() ||
      doc.compare(doc.size() - kEnd.size(), kEnd.size(), kEnd) != 0) {
    Fail("HTML is no complete document");
  }
  // In the text every '<' is one of the writer's tags, and spans never nest.
  const std::string body =
      doc.substr(start + kStart.size(), doc.size() - kEnd.size() - start - kStart.size());
  int open = 0;
  for (std::size_t at = 0; (at = body.find('<', at)) != std::string::npos; ++at) {
    if (body.compare(at, 13, "<span class=\"") == 0) {
      ++open;
    } else if (body.compare(at, 7, "</span>") == 0) {
      --open;
    } else {
      Fail("a '<' in the HTML text that is no tag");
    }
    if (open < 0 || open > 1) Fail("HTML spans nest or close unopened");
  }
  if (open != 0) Fail("an HTML span left open");
}

// Well-formed XML whatever the input, with the Tibetan of the text.
void CheckTei(const std::string& doc, const std::string& text) {
  if (doc.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TEI ", 0) != 0) Fail("TEI header");
  const std::string fault = XmlFault(doc);
  if (!fault.empty()) Fail("TEI is no well-formed XML: " + fault);
  if (TibetanCodePoints(TeiTextWithoutNotes(doc)) != TibetanCodePoints(text)) {
    Fail("the Tibetan of the TEI differs from the text's");
  }
}

void CheckEwts(const std::string& doc, const std::string& text) {
  int depth = 0;
  for (std::size_t i = 0; i < doc.size(); ++i) {
    const auto c = static_cast<unsigned char>(doc[i]);
    if ((c < 0x20 || c >= 0x7F) && c != '\n' && c != '\r') {
      Fail("EWTS byte that is no printable ASCII at " + std::to_string(i));
    }
    if (c == '[') ++depth;
    if (c == ']' && --depth < 0) Fail("EWTS ']' with no '[' at " + std::to_string(i));
    if ((c == '\n' || c == '\r') && depth != 0) Fail("EWTS brackets open at a line end");
  }
  if (depth != 0) Fail("EWTS brackets left open");
  const EwtsReading back = ReadEwts(doc);
  if (!back.error.empty()) Fail("EWTS not read back: " + back.error);
  if (back.text != DecodeUtf8(text)) Fail("EWTS read back differs from the text");
}

std::string Run(const std::string& input, UnicodeFormat format, std::size_t slots,
                std::size_t size) {
  const std::string output = folder + "/out";
  FuzzHost host(input, output);
  UnicodeConverter converter;
  converter.SetSyllableCacheSlots(slots);
  try {
    converter.Convert(host, format);
  } catch (const EFileStreamError& e) {
    Fail(std::string("run failed: ") + e.what());
  }
  CheckStatuses(host, size);
  std::string doc = ReadFile(output);
  if (!ValidUtf8(doc)) Fail("output is not valid UTF-8");
  return doc;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  MakeFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string input = folder + "/in.acp";
  WriteFile(input, std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string text = Run(input, UnicodeFormat::kText, 8192, size);
  // Without a cache every syllable takes the general path.
  if (Run(input, UnicodeFormat::kText, 0, size) != text) Fail("the cache changed the text");
  CheckRtf(Run(input, UnicodeFormat::kRtf, 8192, size));
  CheckHtml(Run(input, UnicodeFormat::kHtml, 8192, size));
  CheckTei(Run(input, UnicodeFormat::kTei, 8192, size), text);
  const std::string ewts = Run(input, UnicodeFormat::kEwts, 8192, size);
  if (Run(input, UnicodeFormat::kEwts, 0, size) != ewts) Fail("the cache changed the EWTS");
  CheckEwts(ewts, text);
  return 0;
}
