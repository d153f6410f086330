// One Unicode run: the streams, the writer for the format, the reader.
#include "unicode/UnicodeConverter.h"

#include <memory>

#include "toolkit/FileErrors.h"
#include "unicode/Diagnostics.h"
#include "unicode/DocumentReader.h"
#include "unicode/HtmlWriter.h"
#include "unicode/InputBuffer.h"
#include "unicode/Layout.h"
#include "unicode/RtfWriter.h"
#include "unicode/SyllableCache.h"
#include "unicode/TextWriter.h"

namespace {

std::unique_ptr<DocumentWriter> MakeWriter(UnicodeFormat format, TFileStream* file,
                                           const std::string& inputName) {
  switch (format) {
    case UnicodeFormat::kRtf:
      return std::make_unique<RtfWriter>(file);
    case UnicodeFormat::kHtml: {
      const std::size_t slash = inputName.find_last_of('/');
      return std::make_unique<HtmlWriter>(
          file, slash == std::string::npos ? inputName : inputName.substr(slash + 1));
    }
    case UnicodeFormat::kText:
      break;
  }
  return std::make_unique<TextWriter>(file);
}

}  // namespace

void UnicodeConverter::Convert(UnicodeHost& host, UnicodeFormat format) {
  const std::string inputName = host.InputFileName();
  TFileStream input(inputName, kFmOpenReadShared);
  TFileStream output(host.OutputFileName(), kFmCreate,
                     {ProtectedFile{input.Identity(), kSameFileReason}});
  const std::unique_ptr<DocumentWriter> writer = MakeWriter(format, &output, inputName);
  SyllableCache cache(writer.get(), cacheSlots);
  Layout layout(writer.get());
  Diagnostics diagnostics(&host);
  // The buffer is large: on the heap.
  const auto buffer = std::make_unique<InputBuffer>(&input, &host);
  DocumentReader reader(buffer.get(), &cache, &layout, &diagnostics);
  writer->Begin();
  reader.Run();
  writer->End();
  output.Close();
}
