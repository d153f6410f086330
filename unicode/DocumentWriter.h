// The writers' side of a Unicode run: what the layout hands on (Tibetan code
// points, Latin pass-through, line ends, small and bold passages), and the
// block buffer every writer fills before it goes to the output file.
#ifndef ACIP_UNICODE_DOCUMENTWRITER_H_
#define ACIP_UNICODE_DOCUMENTWRITER_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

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

// Collects output bytes and writes them to the file in blocks.
class OutputBuffer {
 public:
  // *file must outlive the buffer.
  explicit OutputBuffer(TFileStream* file) : file(file) {}

  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  void Append(std::string_view bytes) {
    if (bytes.size() > kSize - used) {
      Flush();
      if (bytes.size() > kSize) {
        file->Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
        return;
      }
    }
    std::memcpy(data + used, bytes.data(), bytes.size());
    used += bytes.size();
  }

  void Append(char c) {
    if (used == kSize) Flush();
    data[used++] = c;
  }

  // A pointer to room for n more bytes; REQUIRES: n <= kReserveMax.
  // Commit(k) then keeps the first k of them.
  char* Reserve(std::size_t n) {
    if (n > kSize - used) Flush();
    return data + used;
  }
  void Commit(std::size_t n) { used += n; }

  // Hands what is collected to the file (which may still buffer it).
  void Flush() {
    if (used == 0) return;
    file->Write(data, static_cast<std::int64_t>(used));
    used = 0;
  }

  static constexpr std::size_t kReserveMax = 4096;

 private:
  static constexpr std::size_t kSize = 64 * 1024;

  TFileStream* file;
  std::size_t used = 0;
  char data[kSize];
};

// Writes one document in one format. The calls come in document order,
// between one Begin and one End.
class DocumentWriter {
 public:
  virtual ~DocumentWriter() = default;

  // The start of the document (a header, for formats that have one).
  virtual void Begin() = 0;

  // Tibetan text: Unicode code points, spaces (U+0020) among them.
  virtual void Tibetan(std::u32string_view text) = 0;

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
};

// Appends the UTF-8 form of text; code points past U+10FFFF, and the
// surrogates, become U+FFFD.
void AppendUtf8(OutputBuffer& out, std::u32string_view text);

#endif  // ACIP_UNICODE_DOCUMENTWRITER_H_
