// A document of text decoded from UTF-8 straight into the str convert()
// returns, as the writers hand it over.
#ifndef ACIP_PYTHON_TEXTSINK_H_
#define ACIP_PYTHON_TEXTSINK_H_

#include <pybind11/pybind11.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "api/Convert.h"

// Decodes UTF-8 as it comes into the code units of a str, grown in place (a
// large block is moved by the system, not copied), taking the GIL only for
// that moment. The Unicode writers hand full blocks to the sink from a thread
// of their own, so the decoding overlaps the conversion. Should the bytes not
// be UTF-8 of the BMP, they are kept as they are from there on and left to
// Python's decoder, which raises or makes the wider str.
// REQUIRES: made, destroyed and Take() called with the GIL held.
class TextSink : public Sink {
 public:
  // expected: the bytes the document is thought to have, for the first
  // allocation. The str starts as ASCII, one byte a character, and is
  // widened to two at the first character past ASCII.
  explicit TextSink(std::int64_t expected);
  ~TextSink() override;

  void Append(const void* data, std::int64_t count) override;

  // The document, in the narrowest kind of str its characters need. Raises
  // UnicodeDecodeError (as error_already_set) where the bytes are no UTF-8.
  pybind11::object Take();

 private:
  bool Decode(const unsigned char* from, std::size_t n);
  bool Stop(std::size_t taken, std::ptrdiff_t written, std::uint32_t all);
  std::size_t CopyAscii(const unsigned char* from, std::size_t n);
  void Widen();
  void KeepRaw();
  void Grow(std::int64_t needed);

  PyObject* text = nullptr;
  bool ascii = true;      // text is one byte a character
  std::int64_t size = 0;  // code units decoded
  std::int64_t capacity;
  std::uint32_t seen = 0;  // every unit or-ed: below 0x100 means a narrower str
  std::string raw;
  bool rawMode = false;
  std::size_t decodedBytes = 0;
  // A character begun at the end of a block.
  int pending = 0;  // its continuation bytes still to come
  std::uint32_t point = 0;
  std::uint32_t least = 0;
  unsigned char lead[4] = {};
  std::size_t leadLength = 0;
};

#endif  // ACIP_PYTHON_TEXTSINK_H_
