// The binding of the API, the extension acip._acip: one conversion from text
// in memory, a file or a file object into memory, a file or a file object,
// with the GIL released meanwhile. The package acip (acip/__init__.py) checks
// the arguments and gives it its Python face.
#include <pybind11/pybind11.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "api/Convert.h"
#include "api/Converter.h"
#include "api/Format.h"
#include "api/TableFolder.h"
#include "python/BytesSink.h"
#include "python/FileObjectSink.h"
#include "python/FileObjectSource.h"
#include "python/TextSink.h"

namespace py = pybind11;

namespace {

// Input bytes between two check-ins of a run with Python: Ctrl+C, the
// progress callback, the warnings found so far (about a millisecond of work).
constexpr std::int64_t kCheckInBytes = 32 * kProgressStep;
// Warnings kept in C++ before they go to Python in one go.
constexpr std::size_t kWarningBatch = 4096;

// The converter on this thread, kept from call to call: the syllable
// readings of the Unicode formats and their table are made once, not for
// each call. Its glyph runs start afresh, as acip2rtf's do for each file (so
// that no call inherits the size or bold another left on), but read a table
// file again only when it changed.
struct KeptConverter {
  Converter converter{GlyphRuns::kAfresh};
  bool inUse = false;  // by a call that a callback of converts again
};
thread_local KeptConverter kept;

// Marks the kept converter in use for a call's length.
class KeptInUse {
 public:
  explicit KeptInUse(bool use) : use(use) {
    if (use) kept.inUse = true;
  }
  ~KeptInUse() {
    if (use) kept.inUse = false;
  }
  KeptInUse(const KeptInUse&) = delete;
  KeptInUse& operator=(const KeptInUse&) = delete;

 private:
  bool use;
};

// The ConversionWarning named tuple type, set once by the package.
py::object* warningType = nullptr;

// The tables installed with the package, "" when it runs from elsewhere
// (the build tree). Set once, when the package is imported.
std::string installedTables;

py::str DecodedPath(const std::string& path) {
  PyObject* text =
      PyUnicode_DecodeFSDefaultAndSize(path.data(), static_cast<Py_ssize_t>(path.size()));
  if (text == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(text);
}

// Input bytes as text: UTF-8 as it is, any other byte as \xNN.
py::object Readable(const std::string& bytes) {
  PyObject* text =
      PyUnicode_DecodeUTF8(bytes.data(), static_cast<Py_ssize_t>(bytes.size()), "backslashreplace");
  if (text == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::object>(text);
}

// The count of a "Converted input file: N characters" text, or -1.
std::int64_t ConvertedCount(std::string_view text) {
  static const std::string zero = ConvertedText(0);
  static const std::size_t digit = zero.find('0');
  const std::string_view start = std::string_view(zero).substr(0, digit);
  const std::string_view end = std::string_view(zero).substr(digit + 1);
  if (!text.starts_with(start) || !text.ends_with(end)) return -1;
  const std::string_view digits =
      text.substr(start.size(), text.size() - start.size() - end.size());
  std::int64_t count = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    count = count * 10 + (c - '0');
  }
  return digits.empty() ? -1 : count;
}

// What a run tells Python. Warnings go, in batches, into a list or to the
// caller's callback, up to a limit past which they are only counted; every
// kCheckInBytes of input the host takes the GIL to hand them on, to run
// Python's signal handlers (Ctrl+C raises KeyboardInterrupt there, which
// unwinds the run: a file output is not written) and to call the progress
// callback. An error of a callback or a handler stops the run the same way.
class PythonHost : public Host {
 public:
  // find: 0 no warnings, 1 warnings, 2 with the notes. limit < 0: none.
  // total: the input's size, -1 when not known.
  // REQUIRES: made and destroyed with the GIL held.
  PythonHost(int find, py::object onWarning, std::int64_t limit, py::object onProgress,
             std::int64_t total, bool checkSignals)
      : find(find),
        onWarning(std::move(onWarning)),
        limit(limit),
        onProgress(std::move(onProgress)),
        total(total),
        checkSignals(checkSignals) {
    if (find != 0 && this->onWarning.is_none()) listed = py::list();
  }

  void ShowStatus(const std::string& text) override {
    std::int64_t count = ProgressCount(text);
    if (count < 0) {
      count = ConvertedCount(text);
      if (count < 0) return;
      last = count;
      return;
    }
    last = count;
    if (count - checkedAt < kCheckInBytes) return;
    checkedAt = count;
    py::gil_scoped_acquire gil;
    HandOn();
    if (checkSignals && PyErr_CheckSignals() != 0) throw py::error_already_set();
    if (!onProgress.is_none()) {
      onProgress(count, Total());
      reported = count;
    }
  }

  void Warn(const Warning& warning) override {
    if (find == 0) return;  // the glyph engine tells of every cluster in no table
    if (limit >= 0 && given >= limit) {
      ++dropped;
      return;
    }
    ++given;
    pending.push_back(warning);
    if (pending.size() >= kWarningBatch) {
      py::gil_scoped_acquire gil;
      HandOn();
    }
  }

  bool ListsWarnings() override { return find != 0; }

  void TableMissing(const std::string& path) override { missingTables.push_back(path); }

  // After the run: the warnings not yet handed on, the last progress call,
  // and (document, the list of warnings or None, the warnings past the
  // limit, the missing table files). REQUIRES: the GIL held.
  py::tuple Finish(const py::object& document) {
    HandOn();
    if (!onProgress.is_none() && last > reported) {
      onProgress(last, Total());
      reported = last;
    }
    py::list missing;
    for (const std::string& path : missingTables) missing.append(DecodedPath(path));
    return py::make_tuple(document, listed, dropped, missing);
  }

 private:
  // REQUIRES: the GIL held.
  void HandOn() {
    std::vector<Warning> batch;
    batch.swap(pending);
    for (const Warning& w : batch) {
      py::object tuple = (*warningType)(w.line, w.column, w.length,
                                        w.level == WarningLevel::kNote ? "note" : "warning",
                                        Readable(w.what), Readable(w.text));
      if (onWarning.is_none()) {
        if (PyList_Append(listed.ptr(), tuple.ptr()) != 0) throw py::error_already_set();
      } else {
        onWarning(tuple);
      }
    }
  }

  py::object Total() const { return total < 0 ? py::object(py::none()) : py::int_(total); }

  int find;
  py::object onWarning;
  std::int64_t limit;
  py::object onProgress;
  std::int64_t total;
  bool checkSignals;
  py::object listed = py::none();
  std::vector<Warning> pending;
  std::int64_t given = 0;
  std::int64_t dropped = 0;
  std::int64_t checkedAt = 0;
  std::int64_t last = 0;
  std::int64_t reported = 0;
  std::vector<std::string> missingTables;
};

// The bytes of text to convert. A str is its UTF-8 (a str decoded with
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

FileIdentity IdentityOf(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return {};
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// One conversion, as the package asks for it. source and target are what
// their kinds say: "text" (str or bytes in memory; for the target: the
// document is returned), "path" (bytes in the file system's encoding) or
// "file" (a file object). Returns (the document or None, the warnings or
// None, the number past the limit, the missing table files).
py::tuple Run(const std::string& sourceKind, const py::object& source,
              const std::string& targetKind, const py::object& target, bool textFile,
              std::size_t formatIndex, const py::object& tables, int find, const py::bytes& name,
              const py::bytes& title, const py::object& onWarning, std::int64_t limit,
              const py::object& onProgress, std::int64_t total, bool checkSignals,
              const py::object& sourceIdentity, std::size_t fromIndex, unsigned threads) {
  const FormatInfo& format = Formats()[formatIndex];
  ConvertOptions options;
  options.format = format.format;
  options.from = InputFormats()[fromIndex].format;
  options.tableFolder = tables.is_none()
                            ? FindTableFolder(nullptr, std::getenv("ACIP_TABLES"), installedTables)
                            : std::string(tables.cast<py::bytes>());
  options.locateWarnings = find != 0;
  options.notes = find == 2;
  options.inputName = name;
  options.title = title;
  options.threads = threads > 0 ? threads : std::max(1u, std::thread::hardware_concurrency());
  const bool keep = !kept.inUse;
  Converter fresh;
  Converter& converter = keep ? kept.converter : fresh;
  const KeptInUse inUse(keep);
  std::unique_ptr<InputBytes> text;
  if (sourceKind == "text") {
    text = std::make_unique<InputBytes>(source);
    total = static_cast<std::int64_t>(text->View().size());
  }
  PythonHost host(find, onWarning, limit, onProgress, total, checkSignals);
  py::object document = py::none();

  if (sourceKind == "path" && targetKind == "path") {
    const std::string input = source.cast<py::bytes>();
    const std::string output = target.cast<py::bytes>();
    {
      py::gil_scoped_release release;
      converter.ConvertFile(input, output, options, host);
    }
    return host.Finish(document);
  }

  std::unique_ptr<Source> in;
  if (text) {
    in = std::make_unique<StringSource>(text->View(), options.inputName);
  } else if (sourceKind == "path") {
    in = std::make_unique<FileSource>(std::string(source.cast<py::bytes>()));
  } else {
    in = std::make_unique<FileObjectSource>(source, options.inputName);
  }
  // The glyph engine counts the lines of its warnings in a second reading.
  if (format.format == Format::kLTibetanRtf && options.locateWarnings && !in->CanReadAgain()) {
    py::gil_scoped_release release;
    in = std::make_unique<SpooledSource>(*in);
  }

  const auto expected = text ? static_cast<std::int64_t>(text->View().size()) : 0;
  std::unique_ptr<Sink> out;
  BytesSink* bytesOut = nullptr;
  TextSink* textOut = nullptr;
  if (targetKind == "text") {
    if (format.binary) {
      out = std::make_unique<BytesSink>(2 * expected);
      bytesOut = static_cast<BytesSink*>(out.get());
    } else {
      out = std::make_unique<TextSink>(expected);
      textOut = static_cast<TextSink*>(out.get());
    }
  } else if (targetKind == "file") {
    out = std::make_unique<FileObjectSink>(target, textFile);
  } else {
    // No output may be the input or a table file of the run.
    std::vector<ProtectedFile> mustNotBe;
    if (!sourceIdentity.is_none()) {
      const py::tuple identity = sourceIdentity;
      mustNotBe.push_back({{identity[0].cast<std::uint64_t>(), identity[1].cast<std::uint64_t>()},
                           kSameFileReason});
    }
    for (const char* table : kTableFileNames) {
      const FileIdentity identity = IdentityOf(TablePathIn(*options.tableFolder, table));
      if (identity != FileIdentity{}) mustNotBe.push_back({identity, kTableFileReason});
    }
    out = std::make_unique<FileSink>(std::string(target.cast<py::bytes>()), mustNotBe);
  }
  {
    py::gil_scoped_release release;
    converter.Convert(*in, *out, options, host);
    out->Close();
  }
  if (bytesOut != nullptr) document = bytesOut->Take();
  if (textOut != nullptr) document = textOut->Take();
  return host.Finish(document);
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

// The index in Formats() of info.
std::size_t IndexOf(const FormatInfo* info) {
  return info == nullptr ? static_cast<std::size_t>(-1)
                         : static_cast<std::size_t>(info - Formats().data());
}

}  // namespace

PYBIND11_MODULE(_acip, m) {
  m.doc() = "The binding of the converter's API; the package acip is its face.";
  m.attr("__version__") = ACIP_VERSION;

  py::list formats;
  for (const FormatInfo& info : Formats()) {
    formats.append(py::make_tuple(std::string(info.name), std::string(info.extension),
                                  std::string(info.description), info.binary));
  }
  m.attr("formats") = py::tuple(formats);
  py::list inputFormats;
  for (const InputFormatInfo& info : InputFormats()) {
    py::list extensions;
    for (std::string_view e : info.extensions) extensions.append(std::string(e));
    inputFormats.append(py::make_tuple(std::string(info.name), py::tuple(extensions),
                                       std::string(info.description)));
  }
  m.attr("input_formats") = py::tuple(inputFormats);
  m.def(
      "find_input_format",
      [](const std::string& name) -> py::object {
        const InputFormatInfo* info = FindInputFormat(name);
        return info == nullptr ? py::object(py::none())
                               : py::int_(static_cast<std::size_t>(info - InputFormats().data()));
      },
      "The index of the input format called name (any letter case), or None.");
  m.def(
      "detect_input_format",
      [](const py::bytes& name, const py::bytes& head) {
        const InputFormat f = DetectInputFormat(std::string(name), std::string(head));
        return static_cast<std::size_t>(&InfoOf(f) - InputFormats().data());
      },
      "The index of the input format of a file of that name whose first bytes are head.");
  m.attr("detection_bytes") = kDetectionBytes;
  m.def(
      "find_format",
      [](const std::string& name) -> py::object {
        const FormatInfo* info = FindFormat(name);
        return info == nullptr ? py::object(py::none()) : py::int_(IndexOf(info));
      },
      "The index of the format called name (any letter case, or an alias), or None.");
  m.def(
      "format_of_output",
      [](const py::bytes& path) -> py::object {
        const FormatInfo* info = FindFormatOfOutput(std::string(path));
        return info == nullptr ? py::object(py::none()) : py::int_(IndexOf(info));
      },
      "The index of the format whose extension the path ends in, or None.");
  m.def(
      "set_warning_type", [](py::object type) { warningType = new py::object(std::move(type)); },
      "The type each warning is made as: ConversionWarning.");
  m.def(
      "set_installed_tables", [](const std::string& folder) { installedTables = folder; },
      "The tables installed with the package, searched last.");
  m.def("run", &Run, "One conversion; see the package acip.");

  py::register_exception_translator([](std::exception_ptr thrown) {
    try {
      if (thrown) std::rethrow_exception(thrown);
    } catch (const EFileStreamError& error) {
      RaiseFileError(error);
    }
  });

  // For the tests: data through a TextSink in blocks of block bytes.
  m.def("decode_utf8", [](const py::bytes& data, std::int64_t block) {
    const std::string bytes = data;
    TextSink sink(static_cast<std::int64_t>(bytes.size()) / 4);
    for (std::size_t at = 0; at < bytes.size(); at += static_cast<std::size_t>(block)) {
      const std::size_t n = std::min(bytes.size() - at, static_cast<std::size_t>(block));
      sink.Append(bytes.data() + at, static_cast<std::int64_t>(n));
    }
    return sink.Take();
  });
}
