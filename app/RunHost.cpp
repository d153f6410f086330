// The host of a run on its own thread.
#include "app/RunHost.h"

#include <string_view>
#include <utility>

#include "toolkit/Escape.h"

namespace {

// Texts of the progress of a run: a later one makes an earlier one moot.
constexpr std::string_view kProgressPrefix = "Convert input file: ";

// Input bytes as a warning shows them: printable ASCII as it is, any
// other byte as \xHH, the first kShownBytes of them.
QString Shown(std::string_view bytes) {
  constexpr std::size_t kShownBytes = 40;
  std::string shown = Escaped(bytes.substr(0, kShownBytes));
  if (bytes.size() > kShownBytes) shown += "...";
  return QString::fromLatin1(shown);
}

}  // namespace

void RunHost::ShowStatus(const std::string& text) {
  // The run stops here, where every engine comes often and holds nothing
  // half done that unwinding would not undo.
  if (cancelled.load(std::memory_order_relaxed)) throw ConversionCancelled();
  auto show = [&window = window, text] { window.ShowStatus(text); };
  if (!started) {
    // The run goes on once the window shows it has begun; a Cancel
    // clicked by then stops it at the next text.
    started = true;
    gui.PostAndWait(show);
  } else if (text.starts_with(kProgressPrefix)) {
    gui.PostReplacing(show);
  } else {
    gui.Post(show);
  }
}

void RunHost::Warn(const Warning& warning) {
  if (warning.level != WarningLevel::kWarning) return;
  Keep(warning, QString::fromStdString(warning.what) + " '" + Shown(warning.text) + "'");
}

void RunHost::Keep(const Warning& warning, const QString& text) {
  found.push_back({warning.offset, warning.line, warning.column, warning.length, text});
}

std::vector<ListedWarning> RunHost::Finish() {
  gui.Drain();
  return std::move(found);
}
