// A converter that keeps the glyph engine from one run to the next, as the
// window does; the free functions of api/Convert.h use a fresh one each run.
#ifndef ACIP_API_CONVERTER_H_
#define ACIP_API_CONVERTER_H_

#include <memory>
#include <string>

#include "api/Convert.h"

class CConvertACIP;
class UnicodeConverter;

// How the glyph runs of one Converter follow one another.
enum class GlyphRuns {
  // As the window's runs: the engine's state and tables carry on.
  kCarryOn,
  // Each as the first run of a new converter (as a batch of files wants),
  // with what does not change kept: a table file is read again only when it
  // changed, and repeated text is converted from memory.
  kAfresh,
};

class Converter {
 public:
  explicit Converter(GlyphRuns glyphRuns = GlyphRuns::kCarryOn);
  ~Converter();

  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // As the free Convert and ConvertFile, but every ltibetan-rtf run goes
  // through this converter's glyph engine. With GlyphRuns::kCarryOn each run
  // adds the table files to what its tables hold, and the engine's
  // program-wide state (size, bold, what a run left open) carries on into
  // the next run; with kAfresh every document and everything the host is
  // told are those of the free functions. The Unicode formats
  // keep only the syllable readings made (they change nothing in a
  // document, and a batch of files reads each syllable once). ConvertFile tells host of each table
  // read (ShowList) and, once the output is created, to clear its output pane.
  void Convert(Source& in, Sink& out, const ConvertOptions& options, Host& host);
  void ConvertFile(const std::string& input, const std::string& output,
                   const ConvertOptions& options, Host& host);

 private:
  // The glyph engine for the next glyph run: made at the first, started
  // afresh for each with GlyphRuns::kAfresh.
  CConvertACIP& Glyphs();
  // The Unicode engine, which keeps its syllable readings from run to run.
  UnicodeConverter& Unicode();

  GlyphRuns glyphRuns;
  std::unique_ptr<CConvertACIP> glyphs;
  std::unique_ptr<UnicodeConverter> unicode;
};

#endif  // ACIP_API_CONVERTER_H_
