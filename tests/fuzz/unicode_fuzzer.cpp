// Fuzzes whole Unicode conversions in memory, through the API: any bytes as
// ACIP, each input in one Unicode format (the formats take turns by input
// size). Every conversion must end with a complete document of its format,
// the progress texts of the glyph engine and warnings in input order at
// spots of the input; and each format's cross-check must hold: the text is
// the same with a syllable cache of four slots (which starts afresh every
// few syllables) and warnings only counted (then none is built), TEI and
// EWTS carry the text's Tibetan.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "api/Convert.h"
#include "tests/support/EwtsReader.h"
#include "tests/support/UnicodeFixture.h"
#include "tests/support/Utf8.h"
#include "tests/support/XmlCheck.h"
#include "unicode/Diagnostics.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "unicode_fuzzer: %s\n", what.c_str());
  std::abort();
}

// Counts the warnings, as a host that lists none: the engine builds none.
class CountingHost : public Host {
 public:
  bool ListsWarnings() override { return false; }
  void CountWarnings(std::int64_t count) override { counted += count; }

  std::int64_t counted = 0;
};

// The warnings (not notes) that the conversion under test listed.
std::int64_t listedWarnings = 0;

// The text document of input through the engine with a syllable cache of
// four slots, which starts afresh every few syllables, and the warnings
// only counted (into *counted): what the cross-checks compare with.
std::string TextOf(const std::string& input, std::int64_t* counted = nullptr) {
  StringSource in(input, "in.acp");
  std::string text;
  StringSink out(&text);
  CountingHost host;
  UnicodeConverter converter;
  converter.SetSyllableCacheSlots(4);
  converter.Convert(in, out, UnicodeFormat::kText, in.Name(), host);
  if (counted != nullptr) *counted = host.counted;
  return text;
}

// The text and its warnings: the same with the small cache and the
// warnings counted as with the API's cache and the warnings listed. (Other
// formats may warn of their own repairs: their counts are not compared.)
void CheckText(const std::string& input, const std::string& doc) {
  std::int64_t counted = 0;
  if (TextOf(input, &counted) != doc) {
    Fail("a small syllable cache or counted warnings changed the text");
  }
  if (counted != listedWarnings) {
    Fail("warnings counted: " + std::to_string(counted) +
         ", listed: " + std::to_string(listedWarnings));
  }
}

void CheckRtf(const std::string&, const std::string& doc) {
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

void CheckHtml(const std::string&, const std::string& doc) {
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
void CheckTei(const std::string& input, const std::string& doc) {
  if (doc.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TEI ", 0) != 0) Fail("TEI header");
  const std::string fault = XmlFault(doc);
  if (!fault.empty()) Fail("TEI is no well-formed XML: " + fault);
  if (TibetanCodePoints(TeiTextWithoutNotes(doc)) != TibetanCodePoints(TextOf(input))) {
    Fail("the Tibetan of the TEI differs from the text's");
  }
}

void CheckEwts(const std::string& input, const std::string& doc) {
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
  if (back.text != DecodeUtf8(TextOf(input))) Fail("EWTS read back differs from the text");
}

// Each Unicode format with what its documents must be besides valid UTF-8
// (the formats that are text) and its cross-check. A new format adds its row.
struct FormatCheck {
  Format format;
  UnicodeFormat engineFormat;  // as RunUnicode converts it
  void (*check)(const std::string& input, const std::string& doc);
};
const FormatCheck kChecks[] = {
    {Format::kText, UnicodeFormat::kText, CheckText},
    {Format::kUnicodeRtf, UnicodeFormat::kRtf, CheckRtf},
    {Format::kHtml, UnicodeFormat::kHtml, CheckHtml},
    {Format::kTei, UnicodeFormat::kTei, CheckTei},
    {Format::kEwts, UnicodeFormat::kEwts, CheckEwts},
};

// Progress every step and the count at the end, as the glyph engine shows
// them; warnings in input order at spots of the input.
void CheckRun(const RecordingApiHost& host, std::size_t size) {
  auto inputSize = static_cast<std::int64_t>(size);
  // UTF-16 is read as its text in UTF-8: the texts and spots count its bytes.
  if (!host.warnings.empty() && host.warnings[0].what.find("UTF-16") != std::string::npos &&
      !host.statuses.empty()) {
    const std::string& last = host.statuses.back();
    inputSize = std::stoll(last.substr(last.find(": ") + 2));
  }
  std::vector<std::string> expected;
  for (std::int64_t at = kProgressStep; at <= inputSize; at += kProgressStep) {
    expected.push_back(ProgressText(at));
  }
  expected.push_back(ConvertedText(inputSize));
  if (host.statuses != expected) Fail("status texts differ from the glyph engine's");
  for (std::size_t i = 0; i < host.warnings.size(); ++i) {
    const Warning& w = host.warnings[i];
    if (i > 0 && w.offset < host.warnings[i - 1].offset) Fail("warnings out of order");
    if (w.line < 1 || w.column < 1) Fail("a warning before the first line or column");
    if (w.offset < 0 || w.offset > inputSize || w.length < 0) Fail("a warning outside the input");
    if (w.text.size() > kMostWarningBytes) Fail("a warning text past its bound");
  }
}

// How often the runs went where only long inputs go, said at exit: an input
// past the reader's first 64 KiB block, a document past the writers' 1 MiB
// hand-off.
std::int64_t pastFirstBlock = 0;
std::int64_t pastHandOff = 0;

void SayReach() {
  std::fprintf(stderr, "unicode_fuzzer: %lld inputs past 64 KiB, %lld documents past 1 MiB\n",
               static_cast<long long>(pastFirstBlock), static_cast<long long>(pastHandOff));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::atexit(SayReach);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const FormatCheck& c = kChecks[size % std::size(kChecks)];
  ConvertOptions options;
  options.format = c.format;
  options.locateWarnings = true;
  options.notes = true;
  options.inputName = "in.acp";  // as RunUnicode names it
  RecordingApiHost host;
  std::string doc;
  try {
    doc = ConvertString(input, options, &host);
  } catch (const EFileStreamError& e) {
    Fail(std::string("conversion failed: ") + e.what());
  }
  CheckRun(host, size);
  listedWarnings = 0;
  for (const Warning& w : host.warnings) listedWarnings += w.level == WarningLevel::kWarning;
  if (!InfoOf(c.format).binary && !IsValidUtf8(doc)) Fail("output is not valid UTF-8");
  c.check(input, doc);
  pastFirstBlock += size > 64 * 1024;
  pastHandOff += doc.size() > 1024 * 1024;
  return 0;
}
