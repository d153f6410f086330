// The glyph engine's host operations for the window.
#include "app/GlyphRun.h"

#include <QString>
#include <utility>
#include <vector>

#include "api/Warning.h"
#include "app/Codepages.h"

void GlyphRun::ClearOutputPane() {
  run.Post([&window = run.Window()] { window.ClearOutputPane(); });
}

void GlyphRun::ShowList(const TStringList& list) {
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(list.Count()));
  for (std::int64_t i = 0; i < list.Count(); ++i) lines.push_back(list.Strings(i));
  run.Post([&window = run.Window(), lines = std::move(lines)] {
    TStringList shown;
    for (const std::string& line : lines) shown.Add(line);
    window.ShowList(shown);
  });
}

void GlyphRun::ClusterInNoTable(std::int64_t offset, std::int64_t length, std::string_view cluster,
                                std::string_view vowels) {
  // The spot is what went out as Latin: the cluster and the vowels after it.
  ::Warning w;
  w.offset = offset;
  w.line = 0;
  w.column = 1;
  w.text = std::string(cluster) + std::string(vowels);
  w.length = length;
  w.what = kNoTableWhat;
  std::u16string name = DecodeWindows1252(cluster);
  run.Keep(w, "cluster '" + QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size())) +
                  "' is in no table");
}
