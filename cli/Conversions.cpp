// One file into each output format, each with an engine of its own.
#include "cli/Conversions.h"

#include "cli/ConsoleHost.h"
#include "cli/UnicodeConsoleHost.h"
#include "convert/CConvertACIP.h"
#include "unicode/UnicodeConverter.h"

namespace {

void ConvertToLTibetanRtf(const FileJob& job, FileReport& report) {
  ConsoleHost host(job.input, job.output, report);
  CConvertACIP converter;
  converter.SetTableFolder(job.tableFolder);
  converter.Convert(host);
}

template <UnicodeFormat format>
void ConvertToUnicode(const FileJob& job, FileReport& report) {
  UnicodeConsoleHost host(job.input, job.output, report);
  UnicodeConverter converter;
  // A spooled input is named as the user gave it, not by its stand-in.
  converter.SetDocumentNames(job.title, job.shownInput == job.input ? "" : job.shownInput);
  converter.Convert(host, format);
}

}  // namespace

ConvertFileFunction ConverterFor(OutputFormat format) {
  switch (format) {
    case OutputFormat::kLTibetanRtf:
      return ConvertToLTibetanRtf;
    case OutputFormat::kText:
      return ConvertToUnicode<UnicodeFormat::kText>;
    case OutputFormat::kUnicodeRtf:
      return ConvertToUnicode<UnicodeFormat::kRtf>;
    case OutputFormat::kHtml:
      return ConvertToUnicode<UnicodeFormat::kHtml>;
    case OutputFormat::kTei:
      return ConvertToUnicode<UnicodeFormat::kTei>;
    case OutputFormat::kEwts:
      return ConvertToUnicode<UnicodeFormat::kEwts>;
  }
  return ConvertToLTibetanRtf;
}
