// Warnings in input order.
#include "unicode/Diagnostics.h"

#include <utility>

#include "toolkit/Escape.h"

void Diagnostics::Add(Warning warning) {
  // Nearly always the latest: a late one (an unclosed passage, found at the
  // end of its block) goes back to its place.
  auto at = held.end();
  while (at != held.begin() && (at - 1)->offset > warning.offset) --at;
  held.insert(at, std::move(warning));
}

void Diagnostics::Release() {
  for (const Warning& w : held) host->Warn(w);
  held.clear();
  pending = 0;
}

std::string ShownText(std::string_view bytes) {
  std::string shown;
  AppendEscaped(bytes.substr(0, kMaxShown), &shown);
  if (bytes.size() > kMaxShown) shown += "...";
  return shown;
}
