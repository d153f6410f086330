// One Unicode run: the streams, the writer for the format, the reader.
#include "unicode/UnicodeConverter.h"

#include <memory>

#include "toolkit/FileErrors.h"
#include "unicode/AcipWriter.h"
#include "unicode/Diagnostics.h"
#include "unicode/DocumentReader.h"
#include "unicode/EwtsDocumentReader.h"
#include "unicode/EwtsWriter.h"
#include "unicode/HtmlWriter.h"
#include "unicode/InputBuffer.h"
#include "unicode/Layout.h"
#include "unicode/Parts.h"
#include "unicode/RtfWriter.h"
#include "unicode/Sha256.h"
#include "unicode/SpelledLayout.h"
#include "unicode/SyllableCache.h"
#include "unicode/TeiWriter.h"
#include "unicode/TextWriter.h"
#include "unicode/UnicodeDocumentReader.h"
#include "unicode/Utf16Source.h"

namespace {

std::string WithoutFolder(const std::string& name) {
  const std::size_t slash = name.find_last_of('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::unique_ptr<DocumentWriter> MakeWriter(UnicodeFormat format, Sink* sink,
                                           const std::string& inputName) {
  switch (format) {
    case UnicodeFormat::kRtf:
      return std::make_unique<RtfWriter>(sink);
    case UnicodeFormat::kHtml: {
      const std::size_t slash = inputName.find_last_of('/');
      return std::make_unique<HtmlWriter>(
          sink, slash == std::string::npos ? inputName : inputName.substr(slash + 1));
    }
    case UnicodeFormat::kEwts:
      return std::make_unique<EwtsWriter>(sink);
    case UnicodeFormat::kAcip:
      return std::make_unique<AcipWriter>(sink);
    case UnicodeFormat::kText:
    case UnicodeFormat::kTei:  // made by Convert, which reads the input first
      break;
  }
  return std::make_unique<TextWriter>(sink);
}

// Fewer parts than this are not worth the threads.
constexpr std::int64_t kPartsAtLeast = 4;
// The TEI digest of a shorter input is computed before the conversion, on
// its thread.
constexpr std::int64_t kDigestThreadAtLeast = 256 * 1024;
constexpr std::size_t kSha256HexDigits = 64;

}  // namespace

UnicodeConverter::UnicodeConverter() = default;
UnicodeConverter::~UnicodeConverter() = default;

SyllableCache& UnicodeConverter::Readings(UnicodeFormat format) {
  if (readings && readingsFormat == format && readingsSlots == cacheSlots) return *readings;
  readings.reset();
  if (!nowhere) nowhere = std::make_unique<StringSink>(&nowhereBytes);
  // TEI's form is its own; no part of the header is ever written here.
  encoder = format == UnicodeFormat::kTei ? std::make_unique<TeiWriter>(nowhere.get(), TeiHeader{})
                                          : MakeWriter(format, nowhere.get(), "");
  readings = std::make_unique<SyllableCache>(encoder.get(), cacheSlots);
  readingsFormat = format;
  readingsSlots = cacheSlots;
  return *readings;
}

SpelledMemory& UnicodeConverter::Spelled(UnicodeFormat format) {
  if (!spelled || spelledFormat != format) {
    spelled = std::make_unique<SpelledMemory>();
    spelledFormat = format;
  }
  return *spelled;
}

TeiHeader UnicodeConverter::MakeTeiHeader(const std::string& inputName) const {
  TeiHeader header;
  header.source = sourceName.empty() ? WithoutFolder(inputName) : sourceName;
  header.title = documentTitle.empty() ? header.source : documentTitle;
  header.generator = "acip2rtf " ACIP_VERSION;
  return header;
}

void UnicodeConverter::Convert(Source& bytes, Sink& out, UnicodeFormat format,
                               const std::string& inputName, Host& host) {
  // UTF-16 is read as its text in UTF-8, by one thread; any other input
  // passes as it is.
  Utf16Source in(bytes);
  const bool utf16 = in.Judged() != Utf16Source::Encoding::kBytes;
  // The writers hand their blocks to out as they are: no second buffer.
  // The TEI header names the input's SHA-256: the input is read twice. Into
  // an output that can go back (a temporary file) the digest is written
  // last, computed by a thread of its own meanwhile; else it is computed
  // first.
  // The ACIP writer reports what it cannot spell through the reader, and
  // the other readers read the whole input on their own.
  if (threads > 1 && !utf16 && format != UnicodeFormat::kAcip && inputForm == InputForm::kAcip &&
      in.CanReadAgain() && in.Size() >= kPartsAtLeast * partBytes) {
    PartsPlan plan;
    plan.threads = threads;
    plan.partBytes = partBytes;
    plan.cacheSlots = cacheSlots;
    if (format != UnicodeFormat::kTei) {
      ConvertInParts(
          in, out, [&](Sink* sink) { return MakeWriter(format, sink, inputName); }, host, plan);
      return;
    }
    // The digest as one thread writes it: into an output that can go back,
    // last, where the header left room for it; else first.
    TeiHeader header = MakeTeiHeader(inputName);
    std::unique_ptr<BackgroundSha256> digest;
    if (out.CanSeek()) {
      digest = std::make_unique<BackgroundSha256>(in);
      if (!digest->Started()) digest.reset();
    }
    std::int64_t digestAt = 0;
    if (digest) {
      // Where the room is: the header's bytes depend on the header alone.
      std::string scratch;
      StringSink scratchSink(&scratch);
      TeiWriter room(&scratchSink, header);
      room.SetLateDigest([] { return std::string(); });
      room.Begin();
      digestAt = room.DigestAt();
      header.sha256.assign(kSha256HexDigits, '0');
    } else {
      header.sha256 = SourceSha256(*in.ReadAgain());
    }
    ConvertInParts(
        in, out, [&](Sink* sink) { return std::make_unique<TeiWriter>(sink, header); }, host, plan);
    if (digest) {
      const std::string hex = digest->Digest();
      if (hex.size() == kSha256HexDigits) {
        out.Seek(digestAt);
        out.Append(hex.data(), static_cast<std::int64_t>(hex.size()));
      }
    }
    return;
  }
  std::unique_ptr<BackgroundSha256> digest;
  std::unique_ptr<DocumentWriter> writer;
  Source* input = &in;
  std::unique_ptr<Source> spooled;
  if (format == UnicodeFormat::kTei) {
    if (!in.CanReadAgain()) {
      spooled = std::make_unique<SpooledSource>(in);
      input = spooled.get();
    }
    TeiHeader header = MakeTeiHeader(inputName);
    // A short input's digest costs less than a thread would.
    const std::int64_t size = input->Size();
    if (out.CanSeek() && (size < 0 || size >= kDigestThreadAtLeast)) {
      digest = std::make_unique<BackgroundSha256>(*input);
      if (!digest->Started()) digest.reset();
    }
    if (!digest) header.sha256 = SourceSha256(*input->ReadAgain());
    auto made = std::make_unique<TeiWriter>(&out, std::move(header));
    if (digest) made->SetLateDigest([d = digest.get()] { return d->Digest(); });
    writer = std::move(made);
  } else {
    writer = MakeWriter(format, &out, inputName);
  }
  Diagnostics diagnostics(&host);
  // The buffer is large: on the heap.
  const auto buffer = std::make_unique<InputBuffer>(input, &host);
  auto* acip = format == UnicodeFormat::kAcip ? static_cast<AcipWriter*>(writer.get()) : nullptr;
  if (acip != nullptr && inputForm != InputForm::kAcip) acip->SetSpellingMap(spellingMap);
  if (inputForm == InputForm::kAcip) {
    // (The ACIP writer's readings are its own: it reports through the
    // reader what it cannot spell.)
    std::unique_ptr<SyllableCache> own;
    if (acip != nullptr) own = std::make_unique<SyllableCache>(writer.get(), cacheSlots);
    SyllableCache& cache = own ? *own : Readings(format);
    Layout layout(writer.get());
    DocumentReader reader(buffer.get(), &cache, &layout, &diagnostics);
    writer->SetRepairs(&reader);
    if (utf16) {
      // One warning for the whole input, where each NUL byte would be one.
      reader.WarnOfEncoding(in.Judged() == Utf16Source::Encoding::kUtf16Le
                                ? "input in UTF-16 (little-endian), read as its text in UTF-8"
                                : "input in UTF-16 (big-endian), read as its text in UTF-8");
    }
    writer->Begin();
    reader.Run();
    writer->End();
    return;
  }
  // The ACIP writer's forms are its own, as it reports through the reader
  // what it cannot spell: made afresh for each run.
  std::unique_ptr<SpelledMemory> own;
  if (acip != nullptr) own = std::make_unique<SpelledMemory>();
  SpelledLayout layout(writer.get(), format == UnicodeFormat::kEwts,
                       own ? own.get() : &Spelled(format));
  std::unique_ptr<SpelledReader> reader;
  if (inputForm == InputForm::kEwts) {
    reader = std::make_unique<EwtsDocumentReader>(buffer.get(), &layout, &diagnostics);
  } else {
    reader = std::make_unique<UnicodeDocumentReader>(buffer.get(), &layout, &diagnostics);
  }
  writer->SetRepairs(reader.get());
  writer->Begin();
  reader->Run();
  writer->End();
}
