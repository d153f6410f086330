// One file into each output format, each with an engine of its own.
#include "cli/Conversions.h"

#include "cli/ConsoleHost.h"
#include "convert/CConvertACIP.h"

namespace {

void ConvertToLTibetanRtf(const FileJob& job, FileReport& report) {
  ConsoleHost host(job.input, job.output, report);
  CConvertACIP converter;
  converter.SetTableFolder(job.tableFolder);
  converter.Convert(host);
}

}  // namespace

ConvertFileFunction ConverterFor(OutputFormat format) {
  switch (format) {
    case OutputFormat::kLTibetanRtf:
      return ConvertToLTibetanRtf;
  }
  return ConvertToLTibetanRtf;
}
