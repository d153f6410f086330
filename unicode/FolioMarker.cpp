// Folio markers: read, and compared with the one before.
#include "unicode/FolioMarker.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view WithoutLeadingZeros(std::string_view digits) {
  while (digits.size() > 1 && digits[0] == '0') digits.remove_prefix(1);
  return digits;
}

// Compares two numbers written without leading zeros, of any length.
int CompareNumbers(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b) < 0 ? -1 : a == b ? 0 : 1;
}

}  // namespace

std::optional<FolioMarker> ReadFolioMarker(std::string_view marker) {
  std::size_t i = 1;
  while (i < marker.size() && IsDigit(marker[i])) ++i;
  if (marker.empty() || marker[0] != '@' || i == 1 || i >= marker.size() ||
      (marker[i] != 'A' && marker[i] != 'B')) {
    return std::nullopt;
  }
  FolioMarker m;
  m.page = WithoutLeadingZeros(marker.substr(1, i - 1));
  m.side = marker[i];
  if (i + 2 < marker.size() && marker[i + 1] == '.') {
    m.line = WithoutLeadingZeros(marker.substr(i + 2));
  }
  return m;
}

std::string_view FolioOrder::Next(const FolioMarker& marker) {
  std::string_view fault;
  if (any) {
    int order = CompareNumbers(marker.page, page);
    if (order == 0) order = marker.side == side ? 0 : marker.side < side ? -1 : 1;
    // On the same side a line goes on from the side's start or a line
    // before it; the side's own marker comes only once.
    if (order == 0 && !marker.line.empty()) {
      order = line.empty() ? 1 : CompareNumbers(marker.line, line);
    }
    if (order < 0) fault = "folio marker out of order";
    if (order == 0) fault = "folio marker repeated";
  }
  any = true;
  page.assign(marker.page);
  side = marker.side;
  line.assign(marker.line);
  return fault;
}

std::string FolioOrder::Last() const {
  if (!any) return {};
  std::string last = "@" + page + side;
  if (!line.empty()) last += "." + line;
  return last;
}

void FolioOrder::StartAfter(std::string_view marker) {
  *this = FolioOrder();
  if (const std::optional<FolioMarker> m = ReadFolioMarker(marker)) Next(*m);
}
