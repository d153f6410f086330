// A document of bytes written straight into the bytes object convert()
// returns.
#ifndef ACIP_PYTHON_BYTESSINK_H_
#define ACIP_PYTHON_BYTESSINK_H_

#include <pybind11/pybind11.h>

#include <cstdint>

#include "api/Convert.h"

// Grows the bytes object in place (a large block is moved by the system, not
// copied), taking the GIL only for that moment.
// REQUIRES: made, destroyed and Take() called with the GIL held.
class BytesSink : public Sink {
 public:
  // expected: the bytes the document is thought to have, for the first
  // allocation.
  explicit BytesSink(std::int64_t expected);
  ~BytesSink() override;

  void Append(const void* data, std::int64_t count) override;

  // The document.
  pybind11::object Take();

 private:
  void Grow(std::int64_t needed);

  PyObject* bytes = nullptr;
  std::int64_t size = 0;
  std::int64_t capacity;
};

#endif  // ACIP_PYTHON_BYTESSINK_H_
