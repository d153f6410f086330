// The warnings of a Unicode run: collected from the reader and the syllable
// readings, held while a passage that may still prove unclosed is open, and
// handed to the host in input order.
#ifndef ACIP_UNICODE_DIAGNOSTICS_H_
#define ACIP_UNICODE_DIAGNOSTICS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/Host.h"

class Diagnostics {
 public:
  // *host must outlive the object.
  explicit Diagnostics(Host* host) : host(host), listing(host->ListsWarnings()) {}

  // False when the host only counts the warnings: then they are not built,
  // only counted with Count.
  bool Listing() const { return listing; }

  // Counts a warning that is not built; the host hears the count at the
  // next Release. Until then it counts as held, so that the reader ends its
  // passages where it would with the warnings built.
  void Count(WarningLevel level) {
    ++pending;
    if (level == WarningLevel::kWarning) ++counted;
  }

  // Takes a warning; it reaches the host at the next Release, after every
  // held warning at an earlier offset. A warning aside (a writer's repair,
  // which only some formats make) is held and counted alike, but is no part
  // of Held: what the reader ends by that count, and so the text, is the
  // same in every format.
  void Add(Warning warning, bool aside = false);

  // Counts a warning aside that is not built.
  void CountAside(WarningLevel level) {
    if (level == WarningLevel::kWarning) ++counted;
  }

  // Hands every held warning to the host, in order of offset. The count of
  // the warnings only counted waits for HandCounts.
  void Release();

  // Hands the host the count of the warnings only counted since it last
  // heard one: called before each status text and at the end, the host's
  // count is current whenever a run shows anything, at one call per text
  // rather than one per warning.
  void HandCounts() {
    if (counted != 0) host->CountWarnings(counted);
    counted = 0;
  }

  // The number of warnings held (or counted since the last Release).
  std::size_t Held() const { return held.size() - heldAside + pending; }

  // So many held warnings make the reader end the passages that hold them.
  static constexpr std::size_t kMaxHeld = 4096;

 private:
  Host* host;
  bool listing;
  std::size_t pending = 0;   // counted since the last Release
  std::int64_t counted = 0;  // of them, warnings
  std::vector<Warning> held;
  std::size_t heldAside = 0;  // of them, warnings aside
};

// The input bytes a warning keeps at most; its length counts them all.
inline constexpr std::size_t kMostWarningBytes = 256;

// The input bytes of a warning that hosts show (api/Display's ShownText);
// the reader keeps no more of a word it may warn about.
inline constexpr std::size_t kMaxShown = 40;

#endif  // ACIP_UNICODE_DIAGNOSTICS_H_
