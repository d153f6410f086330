// The Python module acip: converts ACIP text held in memory or a file into
// any format of the API's format table, with the GIL released meanwhile.
#include <pybind11/pybind11.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "api/Convert.h"
#include "api/Format.h"
#include "api/Host.h"
#include "api/TableFolder.h"
#include "api/Warning.h"
#include "toolkit/FileErrors.h"

namespace py = pybind11;

namespace {

// Keeps what a conversion reports until the GIL is held again: the warnings
// (when asked for) and the table files found missing.
class CollectingHost : public Host {
 public:
  explicit CollectingHost(bool keepWarnings) : keepWarnings(keepWarnings) {}

  void Warn(const Warning& warning) override {
    if (keepWarnings) warnings.push_back(warning);
  }
  void TableMissing(const std::string& path) override { missingTables.push_back(path); }

  std::vector<Warning> warnings;
  std::vector<std::string> missingTables;

 private:
  bool keepWarnings;
};

// The bytes to convert. A str is its UTF-8 (a str decoded with
// surrogateescape gives back its original bytes); bytes are read in place, as
// they cannot change while the GIL is released; other buffers are copied.
class InputBytes {
 public:
  explicit InputBytes(const py::handle& text) {
    if (PyUnicode_Check(text.ptr())) {
      Py_ssize_t size = 0;
      const char* data = PyUnicode_AsUTF8AndSize(text.ptr(), &size);
      if (data != nullptr) {
        view = std::string_view(data, static_cast<std::size_t>(size));
        return;
      }
      PyErr_Clear();
      owner = py::reinterpret_steal<py::object>(
          PyUnicode_AsEncodedString(text.ptr(), "utf-8", "surrogateescape"));
      if (!owner) throw py::error_already_set();
      ViewBytes(owner);
    } else if (PyBytes_Check(text.ptr())) {
      ViewBytes(text);
    } else if (PyObject_CheckBuffer(text.ptr())) {
      Py_buffer buffer;
      if (PyObject_GetBuffer(text.ptr(), &buffer, PyBUF_SIMPLE) != 0) {
        throw py::error_already_set();
      }
      copy.assign(static_cast<const char*>(buffer.buf), static_cast<std::size_t>(buffer.len));
      PyBuffer_Release(&buffer);
      view = copy;
    } else {
      throw py::type_error("text must be str or bytes, not " +
                           std::string(Py_TYPE(text.ptr())->tp_name));
    }
  }

  std::string_view View() const { return view; }

 private:
  void ViewBytes(const py::handle& bytes) {
    char* data = nullptr;
    Py_ssize_t size = 0;
    PyBytes_AsStringAndSize(bytes.ptr(), &data, &size);
    view = std::string_view(data, static_cast<std::size_t>(size));
  }

  std::string_view view;
  std::string copy;
  py::object owner;
};

// A path given as str, bytes or os.PathLike, in the file system's encoding.
std::string FileSystemPath(const py::handle& path) {
  py::object fsPath = py::reinterpret_steal<py::object>(PyOS_FSPath(path.ptr()));
  if (!fsPath) throw py::error_already_set();
  if (PyBytes_Check(fsPath.ptr())) return std::string(py::reinterpret_borrow<py::bytes>(fsPath));
  py::object encoded = py::reinterpret_steal<py::object>(PyUnicode_EncodeFSDefault(fsPath.ptr()));
  if (!encoded) throw py::error_already_set();
  return std::string(py::reinterpret_borrow<py::bytes>(encoded));
}

// A file to read or write: "-" is the file of that name, not a standard
// stream, as for open().
std::string FilePath(const py::handle& path) {
  std::string name = FileSystemPath(path);
  return name == "-" ? "./-" : name;
}

py::str DecodedPath(const std::string& path) {
  return py::reinterpret_steal<py::str>(
      PyUnicode_DecodeFSDefaultAndSize(path.data(), static_cast<Py_ssize_t>(path.size())));
}

std::string FormatNames() {
  std::string names;
  for (const FormatInfo& info : Formats()) {
    if (!names.empty()) names += ", ";
    names += info.name;
  }
  return names;
}

const FormatInfo& FormatNamed(const std::string& name) {
  const FormatInfo* info = FindFormat(name);
  if (info == nullptr) {
    throw py::value_error("unknown format '" + name + "'; the formats are " + FormatNames());
  }
  return *info;
}

// warnings=False, True or "all" (with the notes), as acip2rtf's -W and
// --warn=all.
struct WarningChoice {
  bool spots = false;
  bool notes = false;
};

WarningChoice ChooseWarnings(const py::handle& warnings) {
  if (py::isinstance<py::str>(warnings)) {
    if (warnings.cast<std::string>() != "all") {
      throw py::value_error("warnings must be True, False or 'all'");
    }
    return {true, true};
  }
  bool spots = warnings.cast<bool>();
  return {spots, false};
}

// The tables installed with the package, "" when it runs from elsewhere
// (the build tree). Set once, when the package is imported.
std::string installedTables;

ConvertOptions OptionsFor(const FormatInfo& format, const py::handle& tables,
                          const WarningChoice& choice) {
  ConvertOptions options;
  options.format = format.format;
  if (tables.is_none()) {
    options.tableFolder = FindTableFolder(nullptr, std::getenv("ACIP_TABLES"), installedTables);
  } else {
    std::string given = FileSystemPath(tables);
    options.tableFolder = FindTableFolder(&given, nullptr, "");
  }
  options.spots = choice.spots;
  options.notes = choice.notes;
  return options;
}

// Reports the missing table files as RuntimeWarnings, as acip2rtf warns of
// them and goes on; a filter that turns them into errors raises here.
void WarnMissingTables(const CollectingHost& host) {
  for (const std::string& path : host.missingTables) {
    std::string message = "no table file \"" + path + "\"; its clusters fall back to Latin";
    if (PyErr_WarnEx(PyExc_RuntimeWarning, message.c_str(), 1) != 0) {
      throw py::error_already_set();
    }
  }
}

// Input bytes as text: UTF-8 as it is, any other byte as \xNN.
py::object Readable(const std::string& bytes) {
  PyObject* text =
      PyUnicode_DecodeUTF8(bytes.data(), static_cast<Py_ssize_t>(bytes.size()), "backslashreplace");
  if (text == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::object>(text);
}

// The Warning named tuple type; the module holds it for the process's life.
PyObject* warningType = nullptr;

py::list WarningList(const std::vector<Warning>& warnings) {
  py::handle type(warningType);
  py::list list(warnings.size());
  for (std::size_t i = 0; i < warnings.size(); ++i) {
    const Warning& w = warnings[i];
    list[i] = type(w.line, w.column, w.length, w.level == WarningLevel::kNote ? "note" : "warning",
                   Readable(w.what), Readable(w.text));
  }
  return list;
}

// A document of bytes, written straight into the bytes object convert()
// returns. It grows in place (a large block is moved by the system, not
// copied), taking the GIL only for that moment.
// REQUIRES: made and destroyed with the GIL held.
class BytesSink : public Sink {
 public:
  explicit BytesSink(std::int64_t expected) : Sink(""), capacity(std::max(expected, kLeast)) {
    bytes = PyBytes_FromStringAndSize(nullptr, static_cast<Py_ssize_t>(capacity));
    if (bytes == nullptr) throw py::error_already_set();
  }
  ~BytesSink() override { Py_XDECREF(bytes); }

  void Append(const void* data, std::int64_t count) override {
    if (count > capacity - size) Grow(size + count);
    std::memcpy(PyBytes_AS_STRING(bytes) + size, data, static_cast<std::size_t>(count));
    size += count;
  }

  // The document. REQUIRES: the GIL held.
  py::object Take() {
    if (_PyBytes_Resize(&bytes, static_cast<Py_ssize_t>(size)) != 0) throw py::error_already_set();
    return py::reinterpret_steal<py::object>(std::exchange(bytes, nullptr));
  }

 private:
  static constexpr std::int64_t kLeast = 4096;

  void Grow(std::int64_t needed) {
    capacity = std::max(needed, 2 * capacity);
    py::gil_scoped_acquire gil;
    if (_PyBytes_Resize(&bytes, static_cast<Py_ssize_t>(capacity)) != 0) {
      PyErr_Clear();
      throw std::bad_alloc();
    }
  }

  PyObject* bytes = nullptr;
  std::int64_t size = 0;
  std::int64_t capacity;
};

// A document of text, decoded from UTF-8 as it comes straight into the str
// convert() returns (UTF-16 code units, grown in place as BytesSink grows).
// The Unicode writers hand full blocks to the sink from a thread of their
// own, so the decoding overlaps the conversion. Should the bytes not be
// UTF-8 of the BMP, they are kept as they are from there on and left to
// Python's decoder, which raises or makes the wider str.
// REQUIRES: made and destroyed with the GIL held.
class TextSink : public Sink {
 public:
  // The str starts as ASCII, one byte a character, and is widened to two at
  // the first character past ASCII.
  explicit TextSink(std::int64_t expected) : Sink(""), capacity(std::max(expected, kLeast)) {
    text = PyUnicode_New(static_cast<Py_ssize_t>(capacity), 0x7F);
    if (text == nullptr) throw py::error_already_set();
  }
  ~TextSink() override { Py_XDECREF(text); }

  void Append(const void* data, std::int64_t count) override {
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

  // The document. REQUIRES: the GIL held.
  py::object Take() {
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

 private:
  static constexpr std::int64_t kLeast = 4096;
  static constexpr std::uint64_t kHighBits = 0x8080808080808080u;

  // Decodes n bytes and returns true, or false at the first byte that is not
  // UTF-8 of the BMP, with decodedBytes those taken before it (a character
  // begun stays in lead).
  bool Decode(const unsigned char* from, std::size_t n) {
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
  bool Stop(std::size_t taken, std::ptrdiff_t written, std::uint32_t all) {
    size += written;
    seen |= all;
    decodedBytes = taken;
    return false;
  }

  // Copies the ASCII bytes that start from and returns how many there are.
  std::size_t CopyAscii(const unsigned char* from, std::size_t n) {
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
  void Widen() {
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
  void KeepRaw() {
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

  void Grow(std::int64_t needed) {
    capacity = std::max(needed, 2 * capacity);
    py::gil_scoped_acquire gil;
    if (PyUnicode_Resize(&text, static_cast<Py_ssize_t>(capacity)) != 0) {
      PyErr_Clear();
      throw std::bad_alloc();
    }
  }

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

// Converts acip into out with the GIL released.
void ConvertInto(std::string_view acip, Sink& out, const ConvertOptions& options, Host& host) {
  py::gil_scoped_release release;
  StringSource in(acip, options.inputName);
  Convert(in, out, options, host);
  out.Close();
}

// name and title: text or None.
std::string TextOrEmpty(const py::handle& value) {
  return value.is_none() ? std::string() : value.cast<std::string>();
}

py::object ConvertText(const py::object& text, const std::string& to, const py::object& tables,
                       const py::object& warnings, const py::object& name,
                       const py::object& title) {
  const FormatInfo& format = FormatNamed(to);
  WarningChoice choice = ChooseWarnings(warnings);
  ConvertOptions options = OptionsFor(format, tables, choice);
  options.inputName = TextOrEmpty(name);
  options.title = TextOrEmpty(title);
  InputBytes input(text);
  CollectingHost host(choice.spots);
  const auto expected = static_cast<std::int64_t>(input.View().size());
  py::object result;
  if (format.binary) {
    BytesSink out(2 * expected);
    ConvertInto(input.View(), out, options, host);
    result = out.Take();
  } else {
    TextSink out(expected);
    ConvertInto(input.View(), out, options, host);
    result = out.Take();
  }
  WarnMissingTables(host);
  if (!choice.spots) return result;
  return py::make_tuple(result, WarningList(host.warnings));
}

py::object ConvertFilePath(const py::object& path, const std::string& to, const py::object& output,
                           const py::object& tables, const py::object& warnings,
                           const py::object& title) {
  const FormatInfo& format = FormatNamed(to);
  WarningChoice choice = ChooseWarnings(warnings);
  ConvertOptions options = OptionsFor(format, tables, choice);
  options.title = TextOrEmpty(title);
  std::string input = FilePath(path);
  std::string outputPath =
      output.is_none() ? DefaultOutputName(input, format.format) : FilePath(output);
  CollectingHost host(choice.spots);
  {
    py::gil_scoped_release release;
    ConvertFile(input, outputPath, options, host);
  }
  WarnMissingTables(host);
  py::str result = DecodedPath(outputPath);
  if (!choice.spots) return result;
  return py::make_tuple(result, WarningList(host.warnings));
}

// A file error becomes the OSError its errno names (FileNotFoundError, ...),
// with the system's reason and the file name; a refusal has no errno, as
// shutil's same-file error has none.
void RaiseFileError(const EFileStreamError& error) {
  const std::string message = error.what();
  // The message ends with the reason, after the quoted file name.
  const std::string named = "\"" + error.FileName() + "\": ";
  const std::size_t at = message.find(named);
  const std::string reason = at == std::string::npos ? message : message.substr(at + named.size());
  py::object code = error.Error() != 0 ? py::object(py::int_(error.Error())) : py::none();
  py::object args = py::make_tuple(code, reason, DecodedPath(error.FileName()));
  PyErr_SetObject(PyExc_OSError, args.ptr());
}

std::string FormatTable() {
  std::string table;
  for (const FormatInfo& info : Formats()) {
    table += "    " + std::string(info.name) + " (" + std::string(info.extension) + ", " +
             (info.binary ? "bytes" : "str") + "): " + std::string(info.description) + "\n";
  }
  return table;
}

constexpr const char* kModuleDoc = R"(Converts Tibetan text written in the ACIP transliteration.

    >>> import acip
    >>> acip.convert("BKRA SHIS")
    'བཀྲ་ཤིས'
    >>> doc, found = acip.convert("TO9", warnings=True)
    >>> found[0].message
    'digit inside a syllable'
    >>> acip.convert_file("lama.acp", to="html")  # writes lama.acp.html
    'lama.acp.html'

Input is ACIP text as bytes or str (a str is converted as its UTF-8 bytes, so
characters past ASCII are warned of and dropped, as in a file). The formats
(to=), with the output name's extension and the type convert() returns:

)";

constexpr const char* kConvertDoc =
    R"(convert(text, to='text', tables=None, warnings=False, *, name=None, title=None)

Converts ACIP text (str or bytes) in memory and returns the document: str for
the text formats, bytes for the RTF ones (see acip.FORMATS).

tables: the folder of the table files (ltibetan-rtf only; None: the current
directory). A table file missing there is reported as a RuntimeWarning and
its clusters fall back to Latin.
warnings: True returns (document, [Warning, ...]), the warnings in input
order, as acip2rtf -W lists them; 'all' adds the notes of doubtful but legal
readings, as --warn=all.
name: what the document calls its source (the HTML title, TEI's source and
title), as acip2rtf names the input file. title: the TEI document's title
instead of name, as --title.

Raises ValueError for an unknown format, TypeError for a text that is
neither str nor bytes. The GIL is released while it converts, so threads
convert in parallel.)";

constexpr const char* kConvertFileDoc =
    R"(convert_file(path, to='text', output=None, tables=None, warnings=False, *, title=None)

Converts the ACIP file at path as acip2rtf does and returns the output's path
(a str). output None: path plus the format's extension ('lama.acp' gives
'lama.acp.txt' for text). The document is written under a temporary name and
takes its name once complete, so a failed run leaves an earlier document as
it was. An output that is the input or a table file, in any spelling, is
refused before anything is written.

tables, warnings, title: as for convert(); with warnings, returns (output
path, [Warning, ...]).

Raises OSError (FileNotFoundError, PermissionError, ...) with errno,
strerror and filename when a file cannot be opened, created, read or
written; ValueError for an unknown format.)";

constexpr const char* kWarningDoc =
    R"(One spot a conversion found doubtful or wrong. line and column count from 1,
the column and length in bytes of the input (a str's UTF-8); level is
'warning' or 'note'; message says what it is ('digit inside a syllable');
text is the input at the spot (bytes that are not UTF-8 shown as \xNN).)";

}  // namespace

PYBIND11_MODULE(_acip, m) {
  py::options options;
  options.disable_function_signatures();
  m.doc() = std::string(kModuleDoc) + FormatTable();
  m.attr("__version__") = ACIP_VERSION;

  py::object warning = py::module_::import("collections")
                           .attr("namedtuple")("Warning", "line column length level message text");
  warning.attr("__doc__") = kWarningDoc;
  warning.attr("__module__") = "acip";
  m.attr("Warning") = warning;
  warningType = warning.release().ptr();

  py::object formatType = py::module_::import("collections")
                              .attr("namedtuple")("Format", "name extension description binary");
  formatType.attr("__doc__") =
      "An output format: its name for to=, the "
      "extension of its default output name, what it is, and whether its document is bytes.";
  formatType.attr("__module__") = "acip";
  m.attr("Format") = formatType;
  py::list formats;
  for (const FormatInfo& info : Formats()) {
    formats.append(formatType(std::string(info.name), std::string(info.extension),
                              std::string(info.description), info.binary));
  }
  m.attr("FORMATS") = py::tuple(formats);

  py::register_exception_translator([](std::exception_ptr thrown) {
    try {
      if (thrown) std::rethrow_exception(thrown);
    } catch (const EFileStreamError& error) {
      RaiseFileError(error);
    }
  });

  m.def("_set_installed_tables", [](const std::string& folder) { installedTables = folder; });
  // For the tests: data through a TextSink in blocks of block bytes.
  m.def("_decode_utf8", [](const py::bytes& data, std::int64_t block) {
    const std::string bytes = data;
    TextSink sink(static_cast<std::int64_t>(bytes.size()) / 4);
    for (std::size_t at = 0; at < bytes.size(); at += static_cast<std::size_t>(block)) {
      const std::size_t n = std::min(bytes.size() - at, static_cast<std::size_t>(block));
      sink.Append(bytes.data() + at, static_cast<std::int64_t>(n));
    }
    return sink.Take();
  });
  m.def("convert", &ConvertText, kConvertDoc, py::arg("text"), py::arg("to") = "text",
        py::arg("tables") = py::none(), py::arg("warnings") = false, py::kw_only(),
        py::arg("name") = py::none(), py::arg("title") = py::none());
  m.def("convert_file", &ConvertFilePath, kConvertFileDoc, py::arg("path"), py::arg("to") = "text",
        py::arg("output") = py::none(), py::arg("tables") = py::none(), py::arg("warnings") = false,
        py::kw_only(), py::arg("title") = py::none());
}
