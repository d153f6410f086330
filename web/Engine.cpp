// The WebAssembly module's one entry: the API's ConvertString for
// JavaScript, its warnings and status texts handed to the caller.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "api/Convert.h"

namespace {

using emscripten::val;

// Where the module's file system holds the example tables (the build embeds
// them there) for the glyph format.
constexpr const char* kTableFolder = "/tables";

// Collects the warnings as JavaScript objects and passes the progress on.
class PageHost : public Host {
 public:
  PageHost(bool lists, val progress) : lists(lists), progress(progress) {}

  void ShowStatus(const std::string& text) override {
    if (progress.isUndefined() || progress.isNull()) return;
    progress(text, static_cast<double>(ProgressCount(text)));
  }

  void Warn(const Warning& warning) override {
    ++count;
    if (!lists) return;  // the glyph engine reports its clusters in any case
    val w = val::object();
    w.set("offset", static_cast<double>(warning.offset));
    w.set("length", static_cast<double>(warning.length));
    w.set("line", static_cast<double>(warning.line));
    w.set("column", static_cast<double>(warning.column));
    w.set("level", warning.level == WarningLevel::kNote ? "note" : "warning");
    w.set("what", warning.what);
    w.set("text", warning.text);
    warnings.call<void>("push", w);
  }

  bool ListsWarnings() override { return lists; }
  void CountWarnings(std::int64_t n) override { count += n; }
  void TableMissing(const std::string& path) override { missing.call<void>("push", val(path)); }

  val warnings = val::array();
  val missing = val::array();
  std::int64_t count = 0;

 private:
  bool lists;
  val progress;
};

std::string StringOption(const val& options, const char* name, const std::string& otherwise) {
  const val v = options[name];
  return v.isString() ? v.as<std::string>() : otherwise;
}

// The document of the last conversion, until JavaScript has copied it.
std::string lastDocument;

[[noreturn]] void ThrowError(const std::string& message) {
  val::global("Error").new_(val(message)).throw_();
  __builtin_unreachable();
}

// The length bytes at address in the module's memory (which Module.convertBytes
// copies them to, in one piece): the input to convert. options: to (a format's name or alias),
// from (the input's format: "acip", the default, "ewts", "unicode", in any
// letter case, or "auto": found from the name and the first bytes as
// acip2rtf finds it),
// warnings (false, true, or "all" for the notes too), name (the input's,
// as documents name it), title (TEI's). progress: called with each status
// text and its count of input bytes (-1 for other texts), or undefined.
// Returns {documentAddress, documentLength, format (its own name), from (the
// input format's name), warnings,
// warningCount, missingTables}: the document stays in the module's memory
// until ReleaseDocument (JavaScript copies it out in one piece). Throws a
// JavaScript Error for a bad option or a failed conversion.
val ConvertBuffer(std::uintptr_t address, std::size_t length, val options, val progress) {
  const std::string_view input(reinterpret_cast<const char*>(address), length);
  const std::string to = StringOption(options, "to", "text");
  const FormatInfo* info = FindFormat(to);
  if (info == nullptr) ThrowError("unknown output format: " + to);
  ConvertOptions convertOptions;
  convertOptions.format = info->format;
  convertOptions.inputName = StringOption(options, "name", "");
  const std::string from = StringOption(options, "from", "acip");
  if (from == "auto") {
    convertOptions.from =
        DetectInputFormat(convertOptions.inputName, input.substr(0, kDetectionBytes));
  } else if (const InputFormatInfo* fromInfo = FindInputFormat(from)) {
    convertOptions.from = fromInfo->format;
  } else {
    ThrowError("unknown input format: " + from);
  }
  convertOptions.tableFolder = kTableFolder;
  const val warnings = options["warnings"];
  const bool all = warnings.isString() && warnings.as<std::string>() == "all";
  const bool lists = all || (warnings.isTrue());
  convertOptions.locateWarnings = lists;
  convertOptions.notes = all;
  convertOptions.title = StringOption(options, "title", "");

  PageHost host(lists, progress);
  try {
    lastDocument = ConvertString(input, convertOptions, &host);
  } catch (const std::exception& e) {
    ThrowError(e.what());
  }
  val result = val::object();
  result.set("documentAddress",
             static_cast<double>(reinterpret_cast<std::uintptr_t>(lastDocument.data())));
  result.set("documentLength", static_cast<double>(lastDocument.size()));
  result.set("format", std::string(info->name));
  result.set("from", std::string(InfoOf(convertOptions.from).name));
  result.set("warnings", host.warnings);
  result.set("warningCount", static_cast<double>(host.count));
  result.set("missingTables", host.missing);
  return result;
}

// Frees the document of the last ConvertBuffer.
void ReleaseDocument() { std::string().swap(lastDocument); }

// The formats as {name, extension, description, binary}, the default first.
val FormatList() {
  val list = val::array();
  for (const FormatInfo& info : Formats()) {
    val f = val::object();
    f.set("name", std::string(info.name));
    f.set("extension", std::string(info.extension));
    f.set("description", std::string(info.description));
    f.set("binary", info.binary);
    list.call<void>("push", f);
  }
  return list;
}

// The input formats as {name, description, extensions}, the default first.
val InputFormatList() {
  val list = val::array();
  for (const InputFormatInfo& info : InputFormats()) {
    val f = val::object();
    f.set("name", std::string(info.name));
    f.set("description", std::string(info.description));
    val extensions = val::array();
    for (std::string_view e : info.extensions) extensions.call<void>("push", std::string(e));
    f.set("extensions", extensions);
    list.call<void>("push", f);
  }
  return list;
}

}  // namespace

EMSCRIPTEN_BINDINGS(acip) {
  emscripten::function("convertBuffer", &ConvertBuffer);
  emscripten::function("releaseDocument", &ReleaseDocument);
  emscripten::function("formats", &FormatList);
  emscripten::function("inputFormats", &InputFormatList);
}
