// The converter's file stream: byte reads with an end flag, counters kept in
// step with repositioning, progress every 2000 bytes, and the last glyph written.
#ifndef ACIP_STREAM_MYFILESTREAM_H_
#define ACIP_STREAM_MYFILESTREAM_H_

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/Host.h"
#include "toolkit/Progress.h"
#include "toolkit/TFileStream.h"

class MyFileStream : public TFileStream {
 public:
  // Opens fileName as TFileStream does (and throws as it does). Progress and
  // end-of-input messages go to *host, which may be null for an output
  // stream. *host must outlive the stream.
  MyFileStream(const std::string& fileName, std::uint16_t mode, Host* host,
               const std::vector<ProtectedFile>& mustNotBe = {});

  // Reads *source, reporting as above; *source must outlive the stream.
  MyFileStream(Source& source, Host* host) : TFileStream(source), host(host) {}

  // Writes into *sink; *sink must outlive the stream.
  explicit MyFileStream(Sink& sink) : TFileStream(sink), host(nullptr) {}

  // Reads one byte. At the end of the file shows the end-of-input message,
  // sets the end flag and returns 0. Every call counts, found or not.
  unsigned char ReadChar() {
    unsigned char c;
    if (!ReadByte(&c)) return ReadPastEnd();
    if (++charCount == nextReport) ReportProgress();
    return c;
  }

  // True once a read has found no byte; never cleared.
  bool AtEnd() const { return atEnd; }

  // The byte position, from 0 at the start of the file.
  std::int64_t GetPos() const { return Position(); }

  // Moves to pos and keeps the counters in step. REQUIRES: pos >= 0.
  void SetPos(std::int64_t pos) {
    NoteSpan(pos);
    // The progress count moves with charCount, so the report point stays put.
    charCount = pos;
    Seek(pos);
  }

  // The byte at pos, as SetPos(pos) and ReadChar would give it, with the
  // position and counters left as they are (which is where moving back to
  // them would leave them: a byte read again never reports progress).
  // REQUIRES: 0 <= pos < GetPos(), and no read has found the end.
  unsigned char ReReadAt(std::int64_t pos) {
    NoteSpan(pos);
    unsigned char c;
    if (PeekByte(pos, &c)) return c;
    const std::int64_t here = GetPos();
    SetPos(pos);
    c = ReadChar();
    SetPos(here);
    return c;
  }

  // The bytes from the position on that are read without a system call; at
  // least one unless the input is used up or a block has just been used up.
  std::string_view Ahead() const { return Buffered(); }

  // Moves n bytes on as n reads that find bytes would, progress texts
  // included. REQUIRES: n <= Ahead().size().
  void Skip(std::int64_t n) {
    const std::int64_t to = charCount + n;
    while (nextReport <= to) {
      charCount = nextReport;
      ReportProgress();
    }
    charCount = to;
    Seek(GetPos() + n);
  }

  // Starts a read span at the position: until StopSpan, SpanLow and SpanHigh
  // tell how far back and ahead of it reading has gone.
  void StartSpan() {
    spanning = true;
    spanLow = spanHigh = GetPos();
  }
  void StopSpan() { spanning = false; }
  // The lowest position read or moved back to since StartSpan.
  std::int64_t SpanLow() const { return spanLow; }
  // One past the highest position read since StartSpan.
  std::int64_t SpanHigh() const { return std::max(spanHigh, GetPos()); }

  // Writes the bytes of text; lastChar is unchanged.
  void WriteText(std::string_view text) {
    Write(text.data(), static_cast<std::int64_t>(text.size()));
  }

  // Writes text and makes its last byte lastChar. An empty text writes
  // nothing and changes nothing.
  void WriteGlyphs(std::string_view text) {
    if (text.empty()) return;
    WriteText(text);
    lastChar = static_cast<unsigned char>(text.back());
  }

  // Makes c lastChar and writes it; NUL writes nothing.
  void WriteChar(unsigned char c) {
    lastChar = c;
    if (c != 0) Write(&c, 1);
  }

  // Writes text, captured from earlier writes that left last as lastChar,
  // as those writes would.
  void WriteAgain(std::string_view text, unsigned char last) {
    WriteText(text);
    lastChar = last;
  }

  // Counts as written the first count bytes of Room(), captured from earlier
  // writes that left last as lastChar, as writing them again would.
  void WroteAgain(std::int64_t count, unsigned char last) {
    Wrote(count);
    lastChar = last;
  }

  // The last glyph written by WriteChar or WriteGlyphs (0 at first).
  unsigned char LastChar() const { return lastChar; }

  // The count of reads, for tests and reports.
  std::int64_t CharCount() const { return charCount; }

  static constexpr std::int64_t kProgressStep = ::kProgressStep;

 private:
  unsigned char ReadPastEnd();
  void ReportProgress();
  void NoteSpan(std::int64_t pos) {
    if (!spanning) return;
    spanLow = std::min(spanLow, pos);
    spanHigh = std::max(spanHigh, GetPos());
  }

  Host* host;
  bool atEnd = false;
  std::int64_t charCount = 0;
  // The charCount at which the progress count reaches kProgressStep. One
  // counter, not two: a pair of counters invites vector code whose wide
  // reload stalls behind the narrow stores of SetPos.
  std::int64_t nextReport = kProgressStep;
  unsigned char lastChar = 0;
  bool spanning = false;
  std::int64_t spanLow = 0;
  std::int64_t spanHigh = 0;
};

#endif  // ACIP_STREAM_MYFILESTREAM_H_
