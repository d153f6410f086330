// The Unicode conversion: one run turns an ACIP, EWTS or Unicode file into
// Unicode Tibetan as plain text, RTF, HTML, TEI, or into EWTS or ACIP, through a host that names
// the files and shows progress and warnings.
#ifndef ACIP_UNICODE_UNICODECONVERTER_H_
#define ACIP_UNICODE_UNICODECONVERTER_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "toolkit/Host.h"
#include "toolkit/Sink.h"
#include "toolkit/Source.h"

enum class UnicodeFormat { kText, kRtf, kHtml, kTei, kEwts, kAcip };

// What the input is written in.
enum class InputForm { kAcip, kEwts, kUnicode };

class DocumentWriter;
class SpellingMap;
class SyllableCache;
struct SpelledMemory;
struct TeiHeader;

// Keeps the syllable readings it made from one run to the next of the same
// format (a reading depends on the syllable's bytes alone), so that a batch
// of files reads each syllable once, not once a file; of ACIP, EWTS and
// Unicode input alike.
class UnicodeConverter {
 public:
  UnicodeConverter();
  ~UnicodeConverter();

  UnicodeConverter(const UnicodeConverter&) = delete;
  UnicodeConverter& operator=(const UnicodeConverter&) = delete;

  // Converts in into out in format: the whole document is handed to out,
  // which the caller closes. inputName is the input as the user named it
  // (HTML and TEI take their names from it). TEI reads in a second time for
  // the digest of its header: through ReadAgain, else a spooled copy. Throws
  // EFileStreamError as the source and sink do.
  void Convert(Source& in, Sink& out, UnicodeFormat format, const std::string& inputName,
               Host& host);

  // The syllable readings a run keeps unless told otherwise.
  static constexpr std::size_t kDefaultCacheSlots = 8192;

  // The number of syllable readings a run keeps for reuse (a power of two);
  // 0 reads every syllable afresh. The output is the same either way.
  void SetSyllableCacheSlots(std::size_t slots) { cacheSlots = slots; }

  // Converts an input of at least four parts of partBytes on threads
  // threads (1: on this one), except into TEI; the output is the same.
  void SetThreads(unsigned count, std::int64_t partBytes = 0) {
    threads = count;
    if (partBytes > 0) this->partBytes = partBytes;
  }
  // What the input is written in (ACIP unless told).
  void SetInputForm(InputForm form) { inputForm = form; }

  // Told, in a run into ACIP from EWTS or Unicode, where each syllable
  // written stood in the input; null: not told. *map must outlive the runs.
  void SetSpellingMap(SpellingMap* map) { spellingMap = map; }

  // The names a TEI header gives: the document's title (empty: the
  // source's name) and the source's name (empty: the input file's name
  // without its folder).
  void SetDocumentNames(std::string title, std::string source) {
    documentTitle = std::move(title);
    sourceName = std::move(source);
  }

 private:
  std::size_t cacheSlots = kDefaultCacheSlots;
  unsigned threads = 1;
  std::int64_t partBytes = kDefaultPartBytes;
  static constexpr std::int64_t kDefaultPartBytes = 256 * 1024;
  InputForm inputForm = InputForm::kAcip;
  SpellingMap* spellingMap = nullptr;
  std::string documentTitle;
  std::string sourceName;

  // The header of a TEI document of the input named so.
  TeiHeader MakeTeiHeader(const std::string& inputName) const;

  // The readings kept, made by a writer of format over nowhere.
  SyllableCache& Readings(UnicodeFormat format);
  std::string nowhereBytes;
  std::unique_ptr<Sink> nowhere;
  std::unique_ptr<DocumentWriter> encoder;
  std::unique_ptr<SyllableCache> readings;
  UnicodeFormat readingsFormat = UnicodeFormat::kText;
  std::size_t readingsSlots = 0;

  // What the readers of EWTS and Unicode kept, for runs of one format.
  SpelledMemory& Spelled(UnicodeFormat format);
  std::unique_ptr<SpelledMemory> spelled;
  UnicodeFormat spelledFormat = UnicodeFormat::kText;
};

#endif  // ACIP_UNICODE_UNICODECONVERTER_H_
