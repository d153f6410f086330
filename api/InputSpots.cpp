// Each entry is four numbers, each the difference from the entry before
// where the entries grow (LEB128): where the spelling starts (doubled, plus
// one when the syllable stands on another line than the one before), its
// length, the syllable's offset and its length; on another line, then also
// how many lines on and the column. A few bytes a syllable.
#include "api/InputSpots.h"

namespace {

constexpr std::size_t kBlockBytes = 64 * 1024;

}  // namespace

InputSpots::InputSpots(const std::string& input) : spool(input) {}

void InputSpots::Spelled(std::int64_t at, std::int64_t length, const InputSpot& from) {
  const bool newLine = from.line != lastWritten.from.line;
  Append((static_cast<std::uint64_t>(at - lastWritten.at) << 1) | (newLine ? 1 : 0));
  Append(static_cast<std::uint64_t>(length));
  Append(static_cast<std::uint64_t>(from.offset - lastWritten.from.offset));
  Append(static_cast<std::uint64_t>(from.length));
  if (newLine) {
    Append(static_cast<std::uint64_t>(from.line - lastWritten.from.line));
    Append(static_cast<std::uint64_t>(from.column));
  }
  lastWritten = {at, length, from};
  if (used >= kBlockBytes) {
    spool.Append(held.get(), static_cast<std::int64_t>(used));
    used = 0;
  }
}

void InputSpots::Finish() {
  spool.Append(held.get(), static_cast<std::int64_t>(used));
  used = 0;
}

std::optional<InputSpot> InputSpots::Locate(std::int64_t offset, std::int64_t length) {
  if (reading == nullptr || (haveCurrent && offset < current.at)) Restart();
  while (haveAhead && ahead.at <= offset) {
    current = ahead;
    haveCurrent = true;
    haveAhead = ReadEntry(current, &ahead);
  }
  if (haveCurrent && offset < current.at + current.length) return current.from;
  // A stretch that begins before a spelling (a mark the glyph engine reads
  // as a letter, then a syllable).
  if (haveAhead && ahead.at < offset + length) return ahead.from;
  return std::nullopt;
}

void InputSpots::Restart() {
  reading = spool.Reading();
  block.clear();
  next = 0;
  haveCurrent = false;
  haveAhead = ReadEntry(Entry{}, &ahead);
}

bool InputSpots::ReadLongNumber(std::uint64_t* n) {
  *n = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    if (next == block.size()) {
      block.resize(kBlockBytes);
      const std::int64_t got = reading->Read(block.data(), static_cast<std::int64_t>(kBlockBytes));
      block.resize(static_cast<std::size_t>(got));
      next = 0;
      if (got == 0) return false;
    }
    const auto b = static_cast<unsigned char>(block[next++]);
    *n |= static_cast<std::uint64_t>(b & 0x7F) << shift;
    if (b < 0x80) return true;
  }
  return false;
}

bool InputSpots::ReadEntry(const Entry& previous, Entry* entry) {
  std::uint64_t n[4];
  for (std::uint64_t& number : n) {
    if (!ReadNumber(&number)) return false;
  }
  entry->at = previous.at + static_cast<std::int64_t>(n[0] >> 1);
  entry->length = static_cast<std::int64_t>(n[1]);
  entry->from.offset = previous.from.offset + static_cast<std::int64_t>(n[2]);
  entry->from.length = static_cast<std::int64_t>(n[3]);
  if ((n[0] & 1) != 0) {
    std::uint64_t lines = 0;
    std::uint64_t column = 0;
    if (!ReadNumber(&lines) || !ReadNumber(&column)) return false;
    entry->from.line = previous.from.line + static_cast<std::int64_t>(lines);
    entry->from.column = static_cast<std::int64_t>(column);
  } else {
    // On the same line, the column moves as the offset does.
    entry->from.line = previous.from.line;
    entry->from.column = previous.from.column + static_cast<std::int64_t>(n[2]);
  }
  return true;
}
