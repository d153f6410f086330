// The str document of convert(): UTF-8 decoded into UTF-16 code units.
#include "python/TextSink.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace py = pybind11;

namespace {

constexpr std::int64_t kLeast = 4096;
constexpr std::uint64_t kHighBits = 0x8080808080808080u;

}  // namespace

TextSink::TextSink(std::int64_t expected) : Sink(""), capacity(std::max(expected, kLeast)) {
  text = PyUnicode_New(static_cast<Py_ssize_t>(capacity), 0x7F);
  if (text == nullptr) throw py::error_already_set();
}

TextSink::~TextSink() { Py_XDECREF(text); }

void TextSink::Append(const void* data, std::int64_t count) {
  const auto* from = static_cast<const unsigned char*>(data);
  auto n = static_cast<std::size_t>(count);
  if (!rawMode) {
    if (ascii) {
      const std::size_t plain = CopyAscii(from, n);
      if (plain == n) return;
      Widen();
      from += plain;
      n -= plain;
    }
    if (Decode(from, n)) return;
    KeepRaw();
    from += decodedBytes;
    raw.append(reinterpret_cast<const char*>(from), n - decodedBytes);
    return;
  }
  raw.append(reinterpret_cast<const char*>(from), n);
}

py::object TextSink::Take() {
  if (!rawMode && pending != 0) KeepRaw();  // cut inside a character
  if (rawMode) {
    PyObject* decoded =
        PyUnicode_DecodeUTF8(raw.data(), static_cast<Py_ssize_t>(raw.size()), nullptr);
    if (decoded == nullptr) throw py::error_already_set();
    return py::reinterpret_steal<py::object>(decoded);
  }
  if (PyUnicode_Resize(&text, static_cast<Py_ssize_t>(size)) != 0) {
    throw py::error_already_set();
  }
  py::object result = py::reinterpret_steal<py::object>(std::exchange(text, nullptr));
  if (ascii || seen >= 0x100) return result;
  // Python holds a str in the narrowest kind its characters need.
  PyObject* narrow = PyUnicode_FromKindAndData(PyUnicode_2BYTE_KIND, PyUnicode_DATA(result.ptr()),
                                               static_cast<Py_ssize_t>(size));
  if (narrow == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::object>(narrow);
}

// Decodes n bytes and returns true, or false at the first byte that is not
// UTF-8 of the BMP, with decodedBytes those taken before it (a character
// begun stays in lead).
bool TextSink::Decode(const unsigned char* from, std::size_t n) {
  if (static_cast<std::int64_t>(n) > capacity - size) Grow(size + static_cast<std::int64_t>(n));
  char16_t* const start = reinterpret_cast<char16_t*>(PyUnicode_2BYTE_DATA(text)) + size;
  char16_t* to = start;
  std::uint32_t all = 0;
  std::size_t i = 0;
  while (i < n) {
    if (pending == 0) {
      // The common runs in tight loops: ASCII eight bytes at a time, then
      // Tibetan letters and marks, three bytes each.
      std::uint64_t word;
      while (i + 8 <= n && (std::memcpy(&word, from + i, 8), (word & kHighBits) == 0)) {
        for (int k = 0; k < 8; ++k) to[k] = from[i + k];
        to += 8;
        i += 8;
      }
      while (i + 3 <= n && (from[i] & 0xF0) == 0xE0 && (from[i + 1] & 0xC0) == 0x80 &&
             (from[i + 2] & 0xC0) == 0x80) {
        const std::uint32_t point =
            ((from[i] & 0x0Fu) << 12) | ((from[i + 1] & 0x3Fu) << 6) | (from[i + 2] & 0x3Fu);
        if (point < 0x800 || (point >= 0xD800 && point < 0xE000)) break;
        *to++ = static_cast<char16_t>(point);
        all |= point;
        i += 3;
      }
      if (i == n) break;
    }
    const unsigned char b = from[i];
    if (pending == 0) {
      if (b < 0x80) {
        *to++ = b;
        ++i;
        continue;
      }
      // Tibetan letters and marks: three bytes each.
      if ((b & 0xF0) == 0xE0 && i + 2 < n && (from[i + 1] & 0xC0) == 0x80 &&
          (from[i + 2] & 0xC0) == 0x80) {
        const std::uint32_t point =
            ((b & 0x0Fu) << 12) | ((from[i + 1] & 0x3Fu) << 6) | (from[i + 2] & 0x3Fu);
        if (point < 0x800 || (point >= 0xD800 && point < 0xE000)) return Stop(i, to - start, all);
        *to++ = static_cast<char16_t>(point);
        all |= point;
        i += 3;
        continue;
      }
      if (b >= 0xC2 && b < 0xE0) {
        point = b & 0x1Fu;
        pending = 1;
        least = 0x80;
      } else if ((b & 0xF0) == 0xE0) {
        point = b & 0x0Fu;
        pending = 2;
        least = 0x800;
      } else {
        return Stop(i, to - start, all);
      }
      lead[0] = b;
      leadLength = 1;
      ++i;
      continue;
    }
    if ((b & 0xC0) != 0x80) return Stop(i, to - start, all);
    point = (point << 6) | (b & 0x3Fu);
    lead[leadLength++] = b;
    ++i;
    if (--pending == 0) {
      if (point < least || (point >= 0xD800 && point < 0xE000))
        return Stop(i, to - start, all);  // goes raw, lead and all
      *to++ = static_cast<char16_t>(point);
      all |= point;
      leadLength = 0;
    }
  }
  Stop(i, to - start, all);
  return true;
}

// Ends a Decode that took `taken` bytes and wrote `written` units.
bool TextSink::Stop(std::size_t taken, std::ptrdiff_t written, std::uint32_t all) {
  size += written;
  seen |= all;
  decodedBytes = taken;
  return false;
}

// Copies the ASCII bytes that start from and returns how many there are.
std::size_t TextSink::CopyAscii(const unsigned char* from, std::size_t n) {
  std::size_t plain = 0;
  while (plain < n && from[plain] < 0x80) ++plain;
  if (static_cast<std::int64_t>(plain) > capacity - size) {
    Grow(size + static_cast<std::int64_t>(plain));
  }
  std::memcpy(PyUnicode_1BYTE_DATA(text) + size, from, plain);
  size += static_cast<std::int64_t>(plain);
  return plain;
}

// Makes the str two bytes a character, with what it holds.
void TextSink::Widen() {
  py::gil_scoped_acquire gil;
  PyObject* wide = PyUnicode_New(static_cast<Py_ssize_t>(capacity), 0xFFFF);
  if (wide == nullptr) {
    PyErr_Clear();
    throw std::bad_alloc();
  }
  std::copy_n(PyUnicode_1BYTE_DATA(text), size, PyUnicode_2BYTE_DATA(wide));
  Py_DECREF(text);
  text = wide;
  ascii = false;
}

// From here on the bytes are kept as they are: those decoded so far are
// written back as the UTF-8 they came from, with a character begun.
void TextSink::KeepRaw() {
  if (ascii) Widen();
  const auto* units = reinterpret_cast<const char16_t*>(PyUnicode_2BYTE_DATA(text));
  raw.reserve(static_cast<std::size_t>(size) * 3 + 4096);
  for (std::int64_t i = 0; i < size; ++i) {
    const std::uint32_t u = units[i];
    if (u < 0x80) {
      raw.push_back(static_cast<char>(u));
    } else if (u < 0x800) {
      raw.push_back(static_cast<char>(0xC0 | (u >> 6)));
      raw.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else {
      raw.push_back(static_cast<char>(0xE0 | (u >> 12)));
      raw.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
      raw.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
  }
  raw.append(reinterpret_cast<const char*>(lead), leadLength);
  pending = 0;
  leadLength = 0;
  rawMode = true;
}

void TextSink::Grow(std::int64_t needed) {
  capacity = std::max(needed, 2 * capacity);
  py::gil_scoped_acquire gil;
  if (PyUnicode_Resize(&text, static_cast<Py_ssize_t>(capacity)) != 0) {
    PyErr_Clear();
    throw std::bad_alloc();
  }
}
