// ACIP's folio markers (@12A, @012B, @12A.3) read into page, side and line,
// and the order they keep in a text.
#ifndef ACIP_UNICODE_FOLIOMARKER_H_
#define ACIP_UNICODE_FOLIOMARKER_H_

#include <optional>
#include <string>
#include <string_view>

struct FolioMarker {
  std::string_view page;  // its digits, without leading zeros
  char side = 'A';        // 'A' or 'B'
  std::string_view line;  // the digits after '.', without leading zeros; empty: none
};

// Reads marker, '@' with digits, a side and maybe '.' and digits; nullopt
// when it is no folio marker. The views point into marker.
std::optional<FolioMarker> ReadFolioMarker(std::string_view marker);

// The folio markers of one text, one after the other: each should go on
// from the one before it, a page to a later one, a line to a later one of
// the same page.
class FolioOrder {
 public:
  // Takes marker, the next of the text, and says what is wrong with it
  // after the one before: "folio marker repeated", "folio marker out of
  // order", or nothing (empty).
  std::string_view Next(const FolioMarker& marker);

  // The last marker taken, as "@12A" or "@12A.3"; empty before the first.
  std::string Last() const;
  // As new, then marker taken if there is one. REQUIRES: marker is empty
  // or a folio marker.
  void StartAfter(std::string_view marker);

 private:
  bool any = false;
  std::string page;
  char side = 'A';
  std::string line;
};

#endif  // ACIP_UNICODE_FOLIOMARKER_H_
