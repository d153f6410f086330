// Warnings in input order.
#include "unicode/Diagnostics.h"

#include <utility>

void Diagnostics::Add(Warning warning, bool aside) {
  heldAside += aside ? 1 : 0;
  // Nearly always the latest: a late one (an unclosed passage, found at the
  // end of its block) goes back to its place.
  auto at = held.end();
  while (at != held.begin() && (at - 1)->offset > warning.offset) --at;
  held.insert(at, std::move(warning));
}

void Diagnostics::Release() {
  for (const Warning& w : held) host->Warn(w);
  held.clear();
  heldAside = 0;
  pending = 0;
}
