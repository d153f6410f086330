// Each entry is six numbers, each the difference from the entry before
// where the entries grow (LEB128, the signed ones zigzagged): a few bytes a
// syllable.
#include "api/InputSpots.h"

namespace {

constexpr std::size_t kBlockBytes = 64 * 1024;

void AppendNumber(std::uint64_t n, std::string* out) {
  while (n >= 0x80) {
    out->push_back(static_cast<char>((n & 0x7F) | 0x80));
    n >>= 7;
  }
  out->push_back(static_cast<char>(n));
}

std::uint64_t Zigzag(std::int64_t n) {
  return (static_cast<std::uint64_t>(n) << 1) ^ static_cast<std::uint64_t>(n >> 63);
}

std::int64_t Unzigzag(std::uint64_t n) {
  return static_cast<std::int64_t>(n >> 1) ^ -static_cast<std::int64_t>(n & 1);
}

}  // namespace

InputSpots::InputSpots(const std::string& input) : spool(input) { held.reserve(kBlockBytes + 64); }

void InputSpots::Spelled(std::int64_t at, std::int64_t length, const InputSpot& from) {
  AppendNumber(static_cast<std::uint64_t>(at - lastWritten.at), &held);
  AppendNumber(static_cast<std::uint64_t>(length), &held);
  AppendNumber(Zigzag(from.offset - lastWritten.from.offset), &held);
  AppendNumber(static_cast<std::uint64_t>(from.length), &held);
  AppendNumber(Zigzag(from.line - lastWritten.from.line), &held);
  AppendNumber(static_cast<std::uint64_t>(from.column), &held);
  lastWritten = {at, length, from};
  if (held.size() >= kBlockBytes) {
    spool.Append(held.data(), static_cast<std::int64_t>(held.size()));
    held.clear();
  }
}

void InputSpots::Finish() {
  spool.Append(held.data(), static_cast<std::int64_t>(held.size()));
  held.clear();
  held.shrink_to_fit();
}

std::optional<InputSpot> InputSpots::Locate(std::int64_t offset) {
  if (reading == nullptr || (haveCurrent && offset < current.at)) Restart();
  while (haveAhead && ahead.at <= offset) {
    current = ahead;
    haveCurrent = true;
    haveAhead = ReadEntry(current, &ahead);
  }
  if (!haveCurrent || offset >= current.at + current.length) return std::nullopt;
  return current.from;
}

void InputSpots::Restart() {
  reading = spool.Reading();
  block.clear();
  next = 0;
  haveCurrent = false;
  haveAhead = ReadEntry(Entry{}, &ahead);
}

bool InputSpots::ReadNumber(std::uint64_t* n) {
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
  std::uint64_t n[6];
  for (std::uint64_t& number : n) {
    if (!ReadNumber(&number)) return false;
  }
  entry->at = previous.at + static_cast<std::int64_t>(n[0]);
  entry->length = static_cast<std::int64_t>(n[1]);
  entry->from.offset = previous.from.offset + Unzigzag(n[2]);
  entry->from.length = static_cast<std::int64_t>(n[3]);
  entry->from.line = previous.from.line + Unzigzag(n[4]);
  entry->from.column = static_cast<std::int64_t>(n[5]);
  return true;
}
