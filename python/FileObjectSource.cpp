// Reading a conversion's input from a Python file object.
#include "python/FileObjectSource.h"

#include <algorithm>
#include <cstring>

#include "toolkit/FileErrors.h"

namespace py = pybind11;

namespace {

// What one read() asks for: characters of a text file, bytes of a binary one.
constexpr Py_ssize_t kBlock = 1 << 16;

}  // namespace

FileObjectSource::FileObjectSource(py::handle file, std::string name)
    : Source(std::move(name)), file(file) {}

std::int64_t FileObjectSource::Read(void* buffer, std::int64_t count) {
  auto* to = static_cast<char*>(buffer);
  std::int64_t done = 0;
  while (done < count) {
    if (at == pending.size() && !Fill()) break;
    const auto n =
        std::min<std::int64_t>(count - done, static_cast<std::int64_t>(pending.size() - at));
    std::memcpy(to + done, pending.data() + at, static_cast<std::size_t>(n));
    at += static_cast<std::size_t>(n);
    done += n;
  }
  return done;
}

void FileObjectSource::Seek(std::int64_t offset) {
  (void)offset;
  throw EReadError(Name(), "a file object is read once, from where it stands");
}

bool FileObjectSource::Fill() {
  pending.clear();
  at = 0;
  if (end) return false;
  py::gil_scoped_acquire gil;
  py::object block = file.attr("read")(kBlock);
  if (PyUnicode_Check(block.ptr())) {
    Py_ssize_t size = 0;
    const char* data = PyUnicode_AsUTF8AndSize(block.ptr(), &size);
    if (data != nullptr) {
      pending.assign(data, static_cast<std::size_t>(size));
    } else {
      PyErr_Clear();
      py::object encoded = py::reinterpret_steal<py::object>(
          PyUnicode_AsEncodedString(block.ptr(), "utf-8", "surrogateescape"));
      if (!encoded) throw py::error_already_set();
      pending = std::string(py::reinterpret_borrow<py::bytes>(encoded));
    }
  } else if (PyBytes_Check(block.ptr())) {
    pending = std::string(py::reinterpret_borrow<py::bytes>(block));
  } else if (PyByteArray_Check(block.ptr())) {
    pending.assign(PyByteArray_AsString(block.ptr()),
                   static_cast<std::size_t>(PyByteArray_Size(block.ptr())));
  } else if (block.is_none()) {
    // A non-blocking file with nothing yet: no input to wait for here.
    throw py::type_error("the input file's read() gave None: a non-blocking file cannot be read");
  } else {
    throw py::type_error("the input file's read() must give bytes or str, not " +
                         std::string(Py_TYPE(block.ptr())->tp_name));
  }
  end = pending.empty();
  return !end;
}
