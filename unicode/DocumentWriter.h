// The writers' side of a Unicode run: what the layout hands on (Tibetan code
// points, Latin pass-through, line ends, small and bold passages), and the
// block buffer every writer fills before it goes to the output file.
#ifndef ACIP_UNICODE_DOCUMENTWRITER_H_
#define ACIP_UNICODE_DOCUMENTWRITER_H_

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "toolkit/TFileStream.h"

// What a piece of Latin pass-through is.
enum class LatinKind {
  kComment,  // [...] with its brackets, or the inside of {...}
  kMarker,   // a folio marker such as @12A, or an '@' that is none
  kSymbol,   // a byte that is no ACIP, kept as it is
};

// The passages that change the look of the text.
enum class Passage {
  kSmall,  // ( ... ) or < ... >
  kBold,   // _ ... _
};

// Collects output bytes and writes them to the file in blocks. Once a block
// is full the file is written by a thread of its own, so that the system's
// copy of a large document overlaps the conversion: one block is filled while
// the one before is written.
class OutputBuffer {
 public:
  // *file must outlive the buffer.
  explicit OutputBuffer(TFileStream* file);
  // Stops the writing thread; bytes not flushed yet are dropped.
  ~OutputBuffer();

  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  void Append(std::string_view bytes) {
    const std::size_t n = bytes.size();
    if (n <= kShort && kSize - used >= kShort) {
      // Most pieces are a syllable or a mark: copied as two overlapping
      // words, not by a call.
      char* to = data + used;
      const char* from = bytes.data();
      if (n >= 16) {
        for (std::size_t i = 0; i + 16 < n; i += 16) std::memcpy(to + i, from + i, 16);
        std::memcpy(to + n - 16, from + n - 16, 16);
      } else if (n >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
      } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
      } else if (n > 0) {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
      }
      used += n;
      return;
    }
    AppendLong(bytes);
  }

  // As Append, for bytes with kPadding more bytes readable past their end.
  void AppendPadded(std::string_view bytes) {
    if (bytes.size() <= kPadding && kSize - used >= kPadding) {
      // One fixed-size copy, whatever the length: no branch to mispredict.
      std::memcpy(data + used, bytes.data(), kPadding);
      used += bytes.size();
      return;
    }
    Append(bytes);
  }
  static constexpr std::size_t kPadding = 64;

  void Append(char c) {
    if (used == kSize) HandOff();
    data[used++] = c;
  }

  // Hands every byte collected to the file (which may still buffer it) and
  // returns once the file has them. Throws what the file threw, for this or
  // an earlier block (EWriteError).
  void Flush();

 private:
  // 1 MiB: a few hundred hand-offs for the largest documents.
  static constexpr std::size_t kSize = 1024 * 1024;
  static constexpr std::size_t kShort = 64;

  void AppendLong(std::string_view bytes);
  // Gives the block in hand to the writing thread (started on the first
  // call) and goes on in the other block.
  void HandOff();
  // Waits until the writing thread has written what it was given; rethrows
  // its failure.
  void WaitWritten(std::unique_lock<std::mutex>& lock);
  void WriteBlocks();

  TFileStream* file;
  std::size_t used = 0;
  std::unique_ptr<char[]> blocks[2];
  char* data;  // the block being filled

  // Shared with the writing thread, under mutex.
  std::mutex mutex;
  std::condition_variable changed;
  const char* toWrite = nullptr;  // a block given to the thread, until written
  std::size_t toWriteLength = 0;
  bool stopping = false;
  std::exception_ptr failure;
  std::thread writer;
  bool alone = false;  // true when no thread could be started
};

// Writes one document in one format. The calls come in document order,
// between one Begin and one End.
class DocumentWriter {
 public:
  // *file must outlive the writer.
  explicit DocumentWriter(TFileStream* file) : out(file) {}
  virtual ~DocumentWriter() = default;

  DocumentWriter(const DocumentWriter&) = delete;
  DocumentWriter& operator=(const DocumentWriter&) = delete;

  // Appends encoded Tibetan text, with OutputBuffer::kPadding bytes readable
  // past its end, and returns true when the writer takes it as it is; else
  // writes nothing and returns false.
  bool AppendPaddedAsIs(std::string_view encoded) {
    if (asIs) out.AppendPadded(encoded);
    return asIs;
  }

  // Tibetan text in the form Encode gives: as Tibetan, but without a call
  // while the writer takes it as it is.
  void WriteTibetan(std::string_view encoded) {
    if (asIs) {
      out.Append(encoded);
    } else {
      Tibetan(encoded);
    }
  }

  // The start of the document (a header, for formats that have one).
  virtual void Begin() = 0;

  // Appends to *out the form in which Tibetan takes text (UTF-8, or RTF
  // escapes): code points of Tibetan, and spaces. The form depends on the
  // text alone, so it may be kept and written again.
  virtual void Encode(std::u32string_view text, std::string* out) const = 0;

  // Tibetan text, in the form Encode gives.
  virtual void Tibetan(std::string_view encoded) = 0;

  // Latin pass-through: printable ASCII bytes and nothing else.
  virtual void Latin(LatinKind kind, std::string_view text) = 0;

  // A line end of the input that the document keeps: eol is "\n", "\r\n"
  // or "\r", as the input had it.
  virtual void LineEnd(std::string_view eol) = 0;

  // A passage starts (on) or ends; mark is the ACIP byte that says so
  // ('(', ')', '<', '>', '_'), for formats that can only keep it as it is;
  // 0 when the input has none (a passage left open ends with its block).
  virtual void Mark(Passage passage, bool on, char mark) = 0;

  // The end of the document: closes whatever Begin opened and hands the
  // bytes to the file. Called once, also after an input with no text.
  virtual void End() = 0;

 protected:
  OutputBuffer out;
  // True while Tibetan would only append its text to out.
  bool asIs = true;
};

// Appends the UTF-8 form of text to *out; code points past U+10FFFF, and
// the surrogates, become U+FFFD.
void AppendUtf8(std::u32string_view text, std::string* out);

#endif  // ACIP_UNICODE_DOCUMENTWRITER_H_
