// Line and column of byte offsets in a file, found by reading the file once
// alongside whatever reads it for conversion.
#ifndef ACIP_STREAM_LINECOUNTER_H_
#define ACIP_STREAM_LINECOUNTER_H_

#include <cstdint>
#include <memory>
#include <string>

#include "toolkit/Source.h"
#include "toolkit/TFileStream.h"

// A line ends at LF, at CR LF (one end) or at a lone CR. Lines and columns
// count from 1; columns count bytes.
struct LinePosition {
  std::int64_t line = 1;
  std::int64_t column = 1;
  bool operator==(const LinePosition&) const = default;
};

class LineCounter {
 public:
  // The file is opened on the first Locate, so a run that asks for no
  // position never opens it.
  explicit LineCounter(std::string fileName);

  // Counts in a second reading of *source (Source::ReadAgain), begun on the
  // first Locate. *source must outlive the counter.
  explicit LineCounter(const Source* source);

  LineCounter(const LineCounter&) = delete;
  LineCounter& operator=(const LineCounter&) = delete;

  // The line and column of the byte at offset (a line end's own position,
  // which no caller asks for, may be given as the next line's start).
  // Offsets in increasing order
  // read the file once in all; an offset before the previous one reads it
  // again from the start. An offset past the end counts the whole file.
  // Throws EFOpenError or EReadError naming the file. {0, 0} when the
  // source cannot be read again.
  LinePosition Locate(std::int64_t offset);

 private:
  std::string fileName;
  const Source* source = nullptr;
  std::unique_ptr<Source> again;  // the second reading of source
  std::unique_ptr<TFileStream> file;
  std::int64_t position = 0;   // the offset of the next byte to read
  std::int64_t line = 1;       // of the byte at position
  std::int64_t lineStart = 0;  // the offset of that line's first byte
  bool afterCr = false;        // the byte before position is a CR
};

#endif  // ACIP_STREAM_LINECOUNTER_H_
