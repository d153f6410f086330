// The document reader's look-ahead for a bracket's closing one, and what
// one look-ahead learns for the brackets after it.
#include <algorithm>
#include <limits>
#include <memory>

#include "unicode/ByteScans.h"
#include "unicode/DocumentReader.h"
#include "unicode/ReaderClasses.h"

// Whether the bracket open just read is closed before the end of its block
// (a blank line or the end of the input): looked for in the bytes in hand
// and, where the block goes on past them, in a reading of its own, so that
// the answer is the same whatever the block's length. Only an input that
// cannot be read again (a pipe) is looked at within InputBuffer::kMostAhead
// bytes; past them the bracket counts as closed.
bool DocumentReader::ClosedInBlock(unsigned char open) {
  BracketAnswers& known = open == '[' ? squareAnswers : braceAnswers;
  // The block in hand is as without the answers: its blocks and its
  // progress texts do not depend on them.
  const std::size_t ahead =
      std::min(input->Ahead(InputBuffer::kMostAhead), InputBuffer::kMostAhead);
  bool closed = false;
  if (Known(known, Offset(), &closed)) return closed;
  const std::int64_t start = input->OffsetOf(input->next);
  BracketScan scan;
  scan.open = open;
  scan.close = open == '[' ? ']' : '}';
  passed.clear();
  Scanned found = Scan(scan, input->next, ahead, 0);
  if (found == Scanned::kOn && ahead == InputBuffer::kMostAhead) {
    found = ScanAgain(scan, start + static_cast<std::int64_t>(ahead), start);
  }
  // Fewer bytes than the bound: the input ends there, and the block with it.
  if (found == Scanned::kOn && ahead < InputBuffer::kMostAhead) found = Scanned::kUnclosed;
  if (found != Scanned::kUnclosed) return true;
  // Found nothing: what was passed answers the brackets after this one.
  Learn(passed, start, scan.lowestUnkept, &known);
  return false;
}

DocumentReader::Scanned DocumentReader::Scan(BracketScan& scan, const unsigned char* p,
                                             std::size_t n, std::int64_t at) {
  std::size_t i = 0;
  while (i < n) {
    // Straight to the next bracket or line end.
    if (scan.after == BracketScan::After::kText) {
      i += FindEither(p + i, n - i, scan.open, scan.close);
      if (i == n) break;
    }
    const unsigned char c = p[i++];
    if (scan.after == BracketScan::After::kCr && c == '\n') {
      scan.after = BracketScan::After::kLineEnd;
      continue;
    }
    if (scan.after != BracketScan::After::kText) {
      // A line end right after a line end: a blank line ends the block.
      if (IsLineEnd(c)) return Scanned::kUnclosed;
      scan.after = BracketScan::After::kText;
    }
    if (c == scan.open || c == scan.close) {
      scan.depth += c == scan.open ? 1 : -1;
      if (scan.depth == 0) return Scanned::kClosed;
      if (passed.size() < kMostPassed) {
        passed.push_back(Bracket{at + static_cast<std::int64_t>(i - 1), scan.depth});
      } else {
        scan.lowestUnkept = std::min(scan.lowestUnkept, scan.depth);
      }
    } else if (IsLineEnd(c)) {
      scan.after = c == '\r' ? BracketScan::After::kCr : BracketScan::After::kLineEnd;
    }
  }
  return Scanned::kOn;
}

DocumentReader::Scanned DocumentReader::ScanAgain(BracketScan& scan, std::int64_t from,
                                                  std::int64_t start) {
  const std::unique_ptr<Source> again = input->ReadAgainFrom(from);
  if (!again) return Scanned::kOn;
  if (scanBuffer.empty()) scanBuffer.resize(kScanChunk);
  for (std::int64_t at = from - start;;) {
    const std::int64_t got = again->Read(scanBuffer.data(), kScanChunk);
    if (got <= 0) return Scanned::kUnclosed;  // the input ends, and the block with it
    const Scanned found = Scan(scan, scanBuffer.data(), static_cast<std::size_t>(got), at);
    if (found != Scanned::kOn) return found;
    at += got;
  }
}

bool DocumentReader::Known(BracketAnswers& known, std::int64_t offset, bool* closed) {
  // Brackets are asked for in input order.
  while (known.next < known.opens.size() && known.opens[known.next] < offset) ++known.next;
  if (known.next == known.opens.size() || known.opens[known.next] != offset) return false;
  *closed = known.closed[known.next++];
  return true;
}

// A look-ahead from an opening bracket passed at depth d finds its closing
// one where the depth first falls below d again, if it does before the end
// that this one met: the same end, as it lies within the later bracket's
// bound too (or at the end of the input).
void DocumentReader::Learn(const std::vector<Bracket>& passed, std::int64_t start, int lowestUnkept,
                           BracketAnswers* known) {
  known->opens.clear();
  known->closed.clear();
  known->next = 0;
  // From the last bracket back, then into input order.
  int lowestAfter = lowestUnkept;
  for (std::size_t k = passed.size(); k-- > 0;) {
    const Bracket& b = passed[k];
    const int before = k == 0 ? 1 : passed[k - 1].depth;
    if (b.depth > before) {
      known->opens.push_back(start + b.at);
      known->closed.push_back(lowestAfter < b.depth);
    }
    lowestAfter = std::min(lowestAfter, b.depth);
  }
  std::reverse(known->opens.begin(), known->opens.end());
  std::reverse(known->closed.begin(), known->closed.end());
}
