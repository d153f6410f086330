// The bytes document of convert().
#include "python/BytesSink.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace py = pybind11;

namespace {

constexpr std::int64_t kLeast = 4096;

}  // namespace

BytesSink::BytesSink(std::int64_t expected) : Sink(""), capacity(std::max(expected, kLeast)) {
  bytes = PyBytes_FromStringAndSize(nullptr, static_cast<Py_ssize_t>(capacity));
  if (bytes == nullptr) throw py::error_already_set();
}

BytesSink::~BytesSink() { Py_XDECREF(bytes); }

void BytesSink::Append(const void* data, std::int64_t count) {
  if (count > capacity - size) Grow(size + count);
  std::memcpy(PyBytes_AS_STRING(bytes) + size, data, static_cast<std::size_t>(count));
  size += count;
}

py::object BytesSink::Take() {
  if (_PyBytes_Resize(&bytes, static_cast<Py_ssize_t>(size)) != 0) throw py::error_already_set();
  return py::reinterpret_steal<py::object>(std::exchange(bytes, nullptr));
}

void BytesSink::Grow(std::int64_t needed) {
  capacity = std::max(needed, 2 * capacity);
  py::gil_scoped_acquire gil;
  if (_PyBytes_Resize(&bytes, static_cast<Py_ssize_t>(capacity)) != 0) {
    PyErr_Clear();
    throw std::bad_alloc();
  }
}
