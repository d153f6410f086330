// The one way into both engines: each format's engine behind one host.
#include "api/Convert.h"

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <vector>

#include "api/Converter.h"
#include "api/InputSpots.h"
#include "api/TableFolder.h"
#include "convert/CConvertACIP.h"
#include "unicode/UnicodeConverter.h"

namespace {

std::string TableFolderOf(const ConvertOptions& options) {
  return options.tableFolder ? *options.tableFolder : DefaultTableFolder();
}

// The Unicode engine's warnings, the notes only when asked for.
class UnicodeRun : public Host {
 public:
  UnicodeRun(Host& host, bool notes) : host(host), notes(notes) {}
  void ShowStatus(const std::string& text) override { host.ShowStatus(text); }
  void Warn(const Warning& warning) override {
    if (notes || warning.level != WarningLevel::kNote) host.Warn(warning);
  }
  bool ListsWarnings() override { return host.ListsWarnings(); }
  void CountWarnings(std::int64_t count) override { host.CountWarnings(count); }

 private:
  Host& host;
  bool notes;
};

// The glyph engine's run on the ACIP made of another input: its clusters in
// no table are told at the syllable of the input that the cluster's ACIP
// spells.
class SpotsHost : public Host {
 public:
  // *map and *host must outlive the object; locate: with lines and columns.
  SpotsHost(Host& host, InputSpots* map, bool locate)
      : host(host), map(map), locate(locate), listing(host.ListsWarnings()) {}
  void ShowStatus(const std::string& text) override { host.ShowStatus(text); }
  void Warn(const Warning& warning) override {
    // A host that only counts warnings looks at no spot.
    if (warning.what != kNoTableWhat || !listing) {
      host.Warn(warning);
      return;
    }
    const std::optional<InputSpot> from = map->Locate(warning.offset, warning.length);
    mapped = warning;
    mapped.offset = from ? from->offset : 0;
    mapped.length = from ? from->length : 0;
    mapped.line = locate && from ? from->line : 0;
    mapped.column = locate && from ? from->column : 0;
    host.Warn(mapped);
  }
  bool ListsWarnings() override { return host.ListsWarnings(); }
  void CountWarnings(std::int64_t count) override { host.CountWarnings(count); }
  void TableMissing(const std::string& path) override { host.TableMissing(path); }
  void ShowList(const TStringList& list) override { host.ShowList(list); }
  void ClearOutputPane() override { host.ClearOutputPane(); }

 private:
  Host& host;
  InputSpots* map;
  bool locate;
  bool listing;
  Warning mapped;
};

UnicodeFormat UnicodeFormatOf(Format format) {
  switch (format) {
    case Format::kUnicodeRtf:
      return UnicodeFormat::kRtf;
    case Format::kHtml:
      return UnicodeFormat::kHtml;
    case Format::kTei:
      return UnicodeFormat::kTei;
    case Format::kEwts:
      return UnicodeFormat::kEwts;
    case Format::kAcip:
      return UnicodeFormat::kAcip;
    case Format::kText:
    case Format::kLTibetanRtf:
      break;
  }
  return UnicodeFormat::kText;
}

// The syllable readings kept for reuse: fewer for a short input, whose
// conversion would otherwise cost less than clearing the table; never so few
// that the table fills before the default one would (a syllable takes two
// bytes at least, and the table is emptied when half full).
std::size_t CacheSlotsFor(std::int64_t inputSize) {
  constexpr std::size_t kMostSlots = UnicodeConverter::kDefaultCacheSlots;
  if (inputSize < 0) return kMostSlots;
  std::size_t slots = 64;
  while (slots < kMostSlots && static_cast<std::int64_t>(slots) < inputSize) slots *= 2;
  return slots;
}

// again: converter ran before, and so will most likely again: its readings
// are kept in a table of the full size.
void ConvertToUnicode(UnicodeConverter& converter, bool again, Source& in, Sink& out,
                      const ConvertOptions& options, const std::string& inputName, Host& host) {
  UnicodeRun run(host, options.notes);
  converter.SetSyllableCacheSlots(again ? UnicodeConverter::kDefaultCacheSlots
                                        : CacheSlotsFor(in.Size()));
  converter.SetDocumentNames(options.title, "");
  converter.SetThreads(options.threads, options.partBytes);
  converter.SetInputForm(options.from == InputFormat::kEwts      ? InputForm::kEwts
                         : options.from == InputFormat::kUnicode ? InputForm::kUnicode
                                                                 : InputForm::kAcip);
  converter.Convert(in, out, UnicodeFormatOf(options.format), inputName, run);
}

FileIdentity IdentityOf(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return {};
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// The ACIP of an input in another form, for the glyph engine, which reads
// ACIP: in a temporary file, since the engine reads back in its input;
// *spots learns where each syllable of it stood in the input.
std::unique_ptr<Source> AcipOf(Source& in, const ConvertOptions& options,
                               const std::string& inputName, Host& host, InputSpots* spots) {
  SpoolSink sink(inputName);
  ConvertOptions toAcip = options;
  toAcip.format = Format::kAcip;
  UnicodeConverter converter;
  converter.SetSpellingMap(spots);
  ConvertToUnicode(converter, false, in, sink, toAcip, inputName, host);
  sink.Close();
  spots->Finish();
  return sink.Reading();
}

}  // namespace

Converter::Converter(GlyphRuns glyphRuns) : glyphRuns(glyphRuns) {}
Converter::~Converter() = default;

UnicodeConverter& Converter::Unicode() {
  if (unicode == nullptr) unicode = std::make_unique<UnicodeConverter>();
  return *unicode;
}

CConvertACIP& Converter::Glyphs() {
  if (glyphs == nullptr) glyphs = std::make_unique<CConvertACIP>();
  if (glyphRuns == GlyphRuns::kAfresh) glyphs->StartAfresh();
  return *glyphs;
}

void Converter::Convert(Source& in, Sink& out, const ConvertOptions& options, Host& host) {
  if (options.format == Format::kLTibetanRtf) {
    // The glyph engine reads ACIP: other input becomes ACIP first, and the
    // engine's spots in it are mapped back to the input.
    std::optional<InputSpots> spots;
    std::optional<SpotsHost> spotsHost;
    std::unique_ptr<Source> acip;
    if (options.from != InputFormat::kAcip) {
      spots.emplace(options.inputName);
      acip = AcipOf(in, options, options.inputName, host, &*spots);
      spotsHost.emplace(host, &*spots, options.locateWarnings);
    }
    Host& glyphHost = spotsHost ? static_cast<Host&>(*spotsHost) : host;
    CConvertACIP& converter = Glyphs();
    const std::string folder = TableFolderOf(options);
    RefuseNulInName(folder);
    converter.SetTableFolder(folder);
    converter.SetLocateWarnings(options.locateWarnings && !spots);
    converter.LoadTables(glyphHost);
    converter.Convert(acip ? *acip : in, out, glyphHost);
    return;
  }
  const bool again = unicode != nullptr;
  ConvertToUnicode(Unicode(), again, in, out, options, options.inputName, host);
}

void Convert(Source& in, Sink& out, const ConvertOptions& options, Host& host) {
  Converter().Convert(in, out, options, host);
}

std::string ConvertString(std::string_view text, const ConvertOptions& options, Host* host) {
  Host quiet;
  StringSource in(text, options.inputName);
  std::string document;
  StringSink out(&document);
  Convert(in, out, options, host != nullptr ? *host : quiet);
  return document;
}

std::string DefaultOutputName(const std::string& input, Format format) {
  return input + std::string(InfoOf(format).extension);
}

void ConvertFile(const std::string& input, const std::string& output, const ConvertOptions& options,
                 Host& host) {
  Converter().ConvertFile(input, output, options, host);
}

void Converter::ConvertFile(const std::string& input, const std::string& output,
                            const ConvertOptions& options, Host& host) {
  const bool glyphRun = options.format == Format::kLTibetanRtf;
  const std::string folder = TableFolderOf(options);
  // The system would take a name only up to a NUL: another file, perhaps
  // the input.
  for (const std::string* name : {&input, &output, &folder}) RefuseNulInName(*name);
  CConvertACIP* converter = glyphRun ? &Glyphs() : nullptr;
  std::vector<ProtectedFile> mustNotBe;
  if (glyphRun) {
    converter->SetTableFolder(folder);
    converter->SetLocateWarnings(options.locateWarnings);
    converter->LoadTables(host);
    mustNotBe = converter->TablesRead();
  } else {
    // No format may write over a table, read or not.
    for (const char* name : kTableFileNames) {
      const FileIdentity table = IdentityOf(TablePathIn(folder, name));
      if (table != FileIdentity{}) mustNotBe.push_back({table, kTableFileReason});
    }
  }

  std::unique_ptr<Source> in;
  if (input == kStandardStream) {
    in = std::make_unique<DescriptorSource>(STDIN_FILENO, kStandardInputName);
  } else {
    in = std::make_unique<FileSource>(input);
  }
  // The lines of the glyph engine's warnings are counted in a second
  // reading, which standard input and pipes do not allow: a copy has them.
  if (glyphRun && options.locateWarnings && options.from == InputFormat::kAcip &&
      !in->CanReadAgain()) {
    in = std::make_unique<SpooledSource>(*in);
  }
  if (input != kStandardStream) {
    mustNotBe.insert(mustNotBe.begin(), {in->Identity(), kSameFileReason});
  }
  // The glyph engine reads ACIP: other input becomes ACIP first, and the
  // engine's spots in it are mapped back to the input.
  std::optional<InputSpots> spots;
  std::optional<SpotsHost> spotsHost;
  if (glyphRun && options.from != InputFormat::kAcip) {
    const std::string& inputName = input == kStandardStream ? kStandardInputName : input;
    spots.emplace(inputName);
    in = AcipOf(*in, options, inputName, host, &*spots);
    spotsHost.emplace(host, &*spots, options.locateWarnings);
    converter->SetLocateWarnings(false);
  }

  std::unique_ptr<Sink> out;
  if (output == kStandardStream) {
    out = std::make_unique<DescriptorSink>(STDOUT_FILENO, kStandardOutputName);
  } else {
    out = std::make_unique<FileSink>(output, mustNotBe);
  }
  if (glyphRun) {
    host.ClearOutputPane();
    converter->Convert(*in, *out, spotsHost ? static_cast<Host&>(*spotsHost) : host);
  } else {
    const bool again = unicode != nullptr;
    ConvertToUnicode(Unicode(), again, *in, *out, options,
                     input == kStandardStream ? kStandardInputName : input, host);
  }
  out->Close();
}
