// The host of a run on its own thread.
#include "app/RunHost.h"

#include <string_view>
#include <utility>

#include "api/Convert.h"
#include "api/Display.h"
#include "app/Codepages.h"

namespace {}  // namespace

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
  } else if (text.starts_with(kProgressStart)) {
    // A later progress text makes an earlier one moot.
    gui.PostReplacing(show);
  } else {
    gui.Post(show);
  }
}

void RunHost::Warn(const Warning& warning) {
  if (warning.level != WarningLevel::kWarning) return;
  ++warningCount;
  if (found.size() >= kListedWarnings) return;
  // Worded as the command line and Python word it: what, then the spot.
  QString text = QString::fromStdString(warning.what) + " '";
  if (warning.what == kNoTableWhat) {
    // The cluster and its vowels as the document's Latin shows them.
    const std::u16string name = DecodeWindows1252(warning.text);
    text += QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size())) + "'";
  } else {
    text += QString::fromLatin1(ShownText(warning.text)) + "'";
  }
  found.push_back({warning.offset, warning.line, warning.column, warning.length, text});
}

void RunHost::ShowList(const TStringList& list) {
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(list.Count()));
  for (std::int64_t i = 0; i < list.Count(); ++i) lines.push_back(list.Strings(i));
  gui.Post([&window = window, lines = std::move(lines)] {
    TStringList shown;
    for (const std::string& line : lines) shown.Add(line);
    window.ShowList(shown);
  });
}

void RunHost::ClearOutputPane() {
  gui.Post([&window = window] { window.ClearOutputPane(); });
}

std::vector<ListedWarning> RunHost::Finish() {
  gui.Drain();
  return std::move(found);
}
