// Writing a conversion's document to a Python file object.
#include "python/FileObjectSink.h"

namespace py = pybind11;

namespace {

// The bytes of data up to a character its end cuts (the decoder's own count
// of them is not set on every path of every Python).
std::size_t WholeCharacters(const char* data, std::size_t n) {
  for (std::size_t back = 1; back <= 3 && back <= n; ++back) {
    const auto b = static_cast<unsigned char>(data[n - back]);
    if ((b & 0xC0) == 0x80) continue;
    const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    return length > back ? n - back : n;
  }
  return n;
}

}  // namespace

FileObjectSink::FileObjectSink(py::handle file, bool text) : Sink(""), file(file), text(text) {}

void FileObjectSink::Append(const void* data, std::int64_t count) {
  py::gil_scoped_acquire gil;
  const auto* bytes = static_cast<const char*>(data);
  if (!text) {
    WriteBytes(bytes, count);
  } else if (cut.empty()) {
    WriteText(bytes, count);
  } else {
    cut.append(bytes, static_cast<std::size_t>(count));
    std::string joined = std::move(cut);
    cut.clear();
    WriteText(joined.data(), static_cast<std::int64_t>(joined.size()));
  }
}

void FileObjectSink::Close() {
  if (cut.empty()) return;
  py::gil_scoped_acquire gil;
  // A character begun and never ended: Python's decoder names the error.
  py::object rest = py::reinterpret_steal<py::object>(
      PyUnicode_DecodeUTF8(cut.data(), static_cast<Py_ssize_t>(cut.size()), nullptr));
  if (!rest) throw py::error_already_set();
  file.attr("write")(rest);
}

void FileObjectSink::WriteText(const char* data, std::int64_t count) {
  const std::size_t whole = WholeCharacters(data, static_cast<std::size_t>(count));
  py::object piece = py::reinterpret_steal<py::object>(
      PyUnicode_DecodeUTF8(data, static_cast<Py_ssize_t>(whole), nullptr));
  if (!piece) throw py::error_already_set();
  cut.assign(data + whole, static_cast<std::size_t>(count) - whole);
  if (PyUnicode_GET_LENGTH(piece.ptr()) > 0) file.attr("write")(piece);
}

void FileObjectSink::WriteBytes(const char* data, std::int64_t count) {
  // A raw file may take part of a block and say how much: the rest is
  // written again. Any other answer (None from a file-like object of the
  // caller's own) means it took all.
  while (count > 0) {
    py::object written = file.attr("write")(py::bytes(data, static_cast<std::size_t>(count)));
    if (!PyLong_Check(written.ptr())) return;
    const auto n = written.cast<std::int64_t>();
    if (n >= count || n < 0) return;
    if (n == 0) {
      PyErr_SetString(PyExc_OSError, "the output file took no bytes");
      throw py::error_already_set();
    }
    data += n;
    count -= n;
  }
}
