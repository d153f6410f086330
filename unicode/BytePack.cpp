// A table of shuffles by the processor's SSSE3 byte shuffle, found at run
// time: the build targets processors without it.
#include "unicode/BytePack.h"

#include <array>
#include <cstdint>

#if defined(__GNUC__) && defined(__x86_64__)
#include <tmmintrin.h>
#define ACIP_BYTEPACK_SHUFFLE 1
#endif

std::size_t PackBytesOneByOne(const unsigned char* from, unsigned keep, char* to) {
  std::size_t n = 0;
  // Each byte stored, and kept by its bit: no branch on the bytes.
  for (unsigned i = 0; i < 16; ++i) {
    to[n] = static_cast<char>(from[i]);
    n += (keep >> i) & 1;
  }
  return n;
}

#if defined(ACIP_BYTEPACK_SHUFFLE)
namespace {

// For each 8-bit mask, the places of its set bits in order, then 0x80 (the
// shuffle writes a zero there).
struct Shuffles {
  std::array<std::array<std::uint8_t, 8>, 256> places;
  std::array<std::uint8_t, 256> counts;
};

constexpr Shuffles MakeShuffles() {
  Shuffles s{};
  for (unsigned mask = 0; mask < 256; ++mask) {
    unsigned n = 0;
    for (unsigned bit = 0; bit < 8; ++bit) {
      if (mask & (1u << bit)) s.places[mask][n++] = static_cast<std::uint8_t>(bit);
    }
    s.counts[mask] = static_cast<std::uint8_t>(n);
    for (; n < 8; ++n) s.places[mask][n] = 0x80;
  }
  return s;
}

constexpr Shuffles kShuffles = MakeShuffles();

__attribute__((target("ssse3"))) std::size_t PackByShuffle(const unsigned char* from, unsigned keep,
                                                           char* to) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
  const unsigned low = keep & 0xFF;
  const unsigned high = (keep >> 8) & 0xFF;
  const __m128i lowPlaces =
      _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&kShuffles.places[low]));
  const __m128i highPlaces =
      _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&kShuffles.places[high]));
  const std::size_t lowCount = kShuffles.counts[low];
  _mm_storel_epi64(reinterpret_cast<__m128i*>(to), _mm_shuffle_epi8(v, lowPlaces));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(to + lowCount),
                   _mm_shuffle_epi8(_mm_srli_si128(v, 8), highPlaces));
  return lowCount + kShuffles.counts[high];
}

bool HasShuffle() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("ssse3");
}

const bool kHasShuffle = HasShuffle();

}  // namespace
#endif

std::size_t PackBytes(const unsigned char* from, unsigned keep, char* to) {
#if defined(ACIP_BYTEPACK_SHUFFLE)
  if (kHasShuffle) return PackByShuffle(from, keep, to);
#endif
  return PackBytesOneByOne(from, keep, to);
}
