// Judging the input's encoding by its first block, and UTF-16 read as UTF-8.
#include "unicode/Utf16Source.h"

#include <algorithm>
#include <cstring>

#include "toolkit/FileErrors.h"

Utf16Source::Utf16Source(Source& in)
    : Source(in.Name()), in(in), raw(std::make_unique<unsigned char[]>(kBlock)) {
  Fill();
  const unsigned char* p = raw.get();
  const std::int64_t n = rawEnd;
  if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
    encoding = Encoding::kUtf16Le;
    return;
  }
  if (n >= 2 && p[0] == 0xFE && p[1] == 0xFF) {
    encoding = Encoding::kUtf16Be;
    return;
  }
  // Without a mark: most characters with NUL in their odd byte
  // (little-endian) or their even one, hardly any the other way, none NUL.
  // A block without a NUL byte (every ACIP text) has none of them.
  if (n < kFewestUnmarked || std::memchr(p, 0, static_cast<std::size_t>(n)) == nullptr) return;
  std::int64_t nulOdd = 0;
  std::int64_t nulEven = 0;
  bool nulCharacter = false;
  for (std::int64_t i = 0; i + 1 < n; i += 2) {
    nulOdd += p[i] != 0 && p[i + 1] == 0;
    nulEven += p[i] == 0 && p[i + 1] != 0;
    nulCharacter = nulCharacter || (p[i] == 0 && p[i + 1] == 0);
  }
  const std::int64_t characters = n / 2;
  if (n < kFewestUnmarked || n % 2 != 0 || nulCharacter) return;
  if (nulOdd * 4 >= characters * 3 && nulEven * 8 < characters) encoding = Encoding::kUtf16Le;
  if (nulEven * 4 >= characters * 3 && nulOdd * 8 < characters) encoding = Encoding::kUtf16Be;
}

void Utf16Source::Fill() {
  if (rawAt != 0) {
    std::memmove(raw.get(), raw.get() + rawAt, static_cast<std::size_t>(rawEnd - rawAt));
    rawEnd -= rawAt;
    rawAt = 0;
  }
  while (rawEnd < kBlock && !drained) {
    const std::int64_t got = in.Read(raw.get() + rawEnd, kBlock - rawEnd);
    if (got <= 0) drained = true;
    if (got > 0) rawEnd += got;
  }
}

void Utf16Source::Seek(std::int64_t offset) {
  if (encoding != Encoding::kBytes) {
    if (offset != 0) throw EReadError(Name(), "UTF-16 input read from its start only");
    in.Seek(0);
    rawAt = rawEnd = 0;
    carryAt = carryEnd = 0;
    drained = false;
    return;
  }
  in.Seek(offset);
  rawAt = rawEnd = 0;
  drained = false;
}

std::int64_t Utf16Source::Read(void* buffer, std::int64_t count) {
  auto* to = static_cast<unsigned char*>(buffer);
  if (encoding == Encoding::kBytes) {
    // The first block, then *in itself.
    if (rawAt < rawEnd) {
      const std::int64_t n = std::min(count, rawEnd - rawAt);
      std::memcpy(to, raw.get() + rawAt, static_cast<std::size_t>(n));
      rawAt += n;
      if (n == count || drained) return n;
      return n + in.Read(to + n, count - n);
    }
    return drained ? 0 : in.Read(to, count);
  }
  std::int64_t out = 0;
  // A character's bytes that did not fit the last call go first.
  while (out < count && carryAt < carryEnd) to[out++] = carry[carryAt++];
  while (out < count) {
    if (rawEnd - rawAt < 4 && !drained) Fill();
    if (rawAt == rawEnd) break;
    carryAt = 0;
    carryEnd = DecodeOne(carry);
    while (out < count && carryAt < carryEnd) to[out++] = carry[carryAt++];
  }
  return out;
}

int Utf16Source::DecodeOne(unsigned char* to) {
  const std::int64_t left = rawEnd - rawAt;
  const unsigned char* p = raw.get() + rawAt;
  if (left == 1) {
    ++rawAt;
    to[0] = p[0];
    return 1;
  }
  const bool little = encoding == Encoding::kUtf16Le;
  auto unit = [&](int i) -> char32_t {
    return little ? static_cast<char32_t>(p[i] | (p[i + 1] << 8))
                  : static_cast<char32_t>((p[i] << 8) | p[i + 1]);
  };
  char32_t c = unit(0);
  rawAt += 2;
  if (c >= 0xD800 && c < 0xDC00 && left >= 4 && unit(2) >= 0xDC00 && unit(2) < 0xE000) {
    c = 0x10000 + ((c - 0xD800) << 10) + (unit(2) - 0xDC00);
    rawAt += 2;
  } else if (c >= 0xD800 && c < 0xE000) {
    c = 0xFFFD;
  }
  if (c < 0x80) {
    to[0] = static_cast<unsigned char>(c);
    return 1;
  }
  if (c < 0x800) {
    to[0] = static_cast<unsigned char>(0xC0 | (c >> 6));
    to[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    to[0] = static_cast<unsigned char>(0xE0 | (c >> 12));
    to[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
    to[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    return 3;
  }
  to[0] = static_cast<unsigned char>(0xF0 | (c >> 18));
  to[1] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
  to[2] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
  to[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
  return 4;
}
