// A converter that keeps the glyph engine from one run to the next, as the
// window does; the free functions of api/Convert.h use a fresh one each run.
#ifndef ACIP_API_CONVERTER_H_
#define ACIP_API_CONVERTER_H_

#include <memory>
#include <string>

#include "api/Convert.h"

class CConvertACIP;
class UnicodeConverter;

class Converter {
 public:
  Converter();
  ~Converter();

  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // As the free Convert and ConvertFile, but every ltibetan-rtf run goes
  // through this converter's glyph engine: each run adds the table files to
  // what its tables hold, and the engine's program-wide state (size, bold,
  // what a run left open) carries on into the next run. The Unicode formats
  // keep only the syllable readings made (they change nothing in a
  // document, and a batch of files reads each syllable once). ConvertFile tells host of each table
  // read (ShowList) and, once the output is created, to clear its output pane.
  void Convert(Source& in, Sink& out, const ConvertOptions& options, Host& host);
  void ConvertFile(const std::string& input, const std::string& output,
                   const ConvertOptions& options, Host& host);

 private:
  // The glyph engine is large: made at the first glyph run.
  CConvertACIP& Glyphs();
  // The Unicode engine, which keeps its syllable readings from run to run.
  UnicodeConverter& Unicode();

  std::unique_ptr<CConvertACIP> glyphs;
  std::unique_ptr<UnicodeConverter> unicode;
};

#endif  // ACIP_API_CONVERTER_H_
