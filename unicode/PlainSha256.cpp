// SHA-256 as FIPS 180-4 defines it, one 64-byte block at a time: in plain
// C++, or four rounds an instruction with x86's SHA extensions.
#include "unicode/PlainSha256.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ACIP_SHA_INSTRUCTIONS 1
#include <cpuid.h>
#include <immintrin.h>
#endif

#include <bit>
#include <cstring>
#include <utility>

namespace {

constexpr std::array<std::uint32_t, 8> kInitial = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                                   0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

constexpr std::uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

std::uint32_t BigEndian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

void CompressPlain(std::array<std::uint32_t, 8>& state, const unsigned char* block) {
  std::uint32_t w[64];
  for (int i = 0; i < 16; ++i) w[i] = BigEndian32(block + 4 * i);
  for (int i = 16; i < 64; ++i) {
    const std::uint32_t s0 = std::rotr(w[i - 15], 7) ^ std::rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
    const std::uint32_t s1 = std::rotr(w[i - 2], 17) ^ std::rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  std::uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
  for (int i = 0; i < 64; ++i) {
    const std::uint32_t s1 = std::rotr(e, 6) ^ std::rotr(e, 11) ^ std::rotr(e, 25);
    const std::uint32_t choice = (e & f) ^ (~e & g);
    const std::uint32_t t1 = h + s1 + choice + kRound[i] + w[i];
    const std::uint32_t s0 = std::rotr(a, 2) ^ std::rotr(a, 13) ^ std::rotr(a, 22);
    const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
    const std::uint32_t t2 = s0 + majority;
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  state[4] += e;
  state[5] += f;
  state[6] += g;
  state[7] += h;
}

#if defined(ACIP_SHA_INSTRUCTIONS)

// Four rounds of group g (rounds 4g to 4g + 3) on the state as the
// instructions hold it (ABEF, CDGH), with the message schedule in w: w[g % 4]
// holds the words of these rounds; the groups before have begun the words of
// those after.
template <int g>
[[gnu::always_inline, gnu::target("sha,sse4.1")]] inline void Rounds(__m128i& abef, __m128i& cdgh,
                                                                     __m128i (&w)[4],
                                                                     const unsigned char* block) {
  if constexpr (g < 4) {
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
    w[g] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * g)),
                            byteSwap);
  }
  __m128i message =
      _mm_add_epi32(w[g % 4], _mm_loadu_si128(reinterpret_cast<const __m128i*>(kRound + 4 * g)));
  cdgh = _mm_sha256rnds2_epu32(cdgh, abef, message);
  if constexpr (g >= 3 && g <= 14) {
    __m128i& next = w[(g + 1) % 4];
    next = _mm_add_epi32(next, _mm_alignr_epi8(w[g % 4], w[(g + 3) % 4], 4));
    next = _mm_sha256msg2_epu32(next, w[g % 4]);
  }
  message = _mm_shuffle_epi32(message, 0x0E);
  abef = _mm_sha256rnds2_epu32(abef, cdgh, message);
  if constexpr (g >= 1 && g <= 12) {
    w[(g + 3) % 4] = _mm_sha256msg1_epu32(w[(g + 3) % 4], w[g % 4]);
  }
}

template <int... g>
[[gnu::always_inline, gnu::target("sha,sse4.1")]] inline void AllRounds(
    __m128i& abef, __m128i& cdgh, const unsigned char* block, std::integer_sequence<int, g...>) {
  __m128i w[4];
  (Rounds<g>(abef, cdgh, w, block), ...);
}

[[gnu::target("sha,sse4.1")]] void CompressWithInstructions(std::array<std::uint32_t, 8>& state,
                                                            const unsigned char* p,
                                                            std::size_t count) {
  // The state as the instructions take it: A, B, E, F in one register and
  // C, D, G, H in the other, the first of each in the highest word (the
  // names of the two loads list their words from the lowest).
  const __m128i badc =
      _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state.data())), 0xB1);
  const __m128i hgfe =
      _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state.data() + 4)), 0x1B);
  __m128i abef = _mm_alignr_epi8(badc, hgfe, 8);
  __m128i cdgh = _mm_blend_epi16(hgfe, badc, 0xF0);
  for (; count > 0; --count, p += 64) {
    const __m128i abefBefore = abef;
    const __m128i cdghBefore = cdgh;
    AllRounds(abef, cdgh, p, std::make_integer_sequence<int, 16>());
    abef = _mm_add_epi32(abef, abefBefore);
    cdgh = _mm_add_epi32(cdgh, cdghBefore);
  }
  const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
  const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state.data()), _mm_blend_epi16(feba, dchg, 0xF0));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state.data() + 4), _mm_alignr_epi8(dchg, feba, 8));
}

#endif

}  // namespace

bool PlainSha256::HasShaInstructions() {
#if defined(ACIP_SHA_INSTRUCTIONS)
  // Asked of the processor itself: clang 14's __builtin_cpu_supports knows
  // no "sha".
  static const bool has = [] {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid(1, &a, &b, &c, &d) == 0 || (c & bit_SSE4_1) == 0) return false;
    if (__get_cpuid_count(7, 0, &a, &b, &c, &d) == 0) return false;
    return (b & bit_SHA) != 0;
  }();
  return has;
#else
  return false;
#endif
}

void PlainSha256::Compress(const unsigned char* p, std::size_t count) {
#if defined(ACIP_SHA_INSTRUCTIONS)
  if (useInstructions) {
    CompressWithInstructions(state, p, count);
    return;
  }
#endif
  for (; count > 0; --count, p += kBlock) CompressPlain(state, p);
}

void PlainSha256::Start() {
  state = kInitial;
  pendingLength = 0;
  messageLength = 0;
}

void PlainSha256::Update(std::string_view bytes) {
  messageLength += bytes.size();
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t left = bytes.size();
  if (pendingLength > 0) {
    const std::size_t n = std::min(left, kBlock - pendingLength);
    std::memcpy(pending.data() + pendingLength, p, n);
    pendingLength += n;
    p += n;
    left -= n;
    if (pendingLength < kBlock) return;
    Compress(pending.data(), 1);
    pendingLength = 0;
  }
  const std::size_t blocks = left / kBlock;
  Compress(p, blocks);
  p += blocks * kBlock;
  left -= blocks * kBlock;
  std::memcpy(pending.data(), p, left);
  pendingLength = left;
}

std::string PlainSha256::HexDigest() {
  // The padding: one bit, zeros, and the length in bits in the last eight
  // bytes of a block.
  const std::uint64_t bits = messageLength * 8;
  unsigned char tail[2 * kBlock] = {0x80};
  const std::size_t padded = pendingLength < kBlock - 8 ? kBlock : 2 * kBlock;
  const std::size_t tailLength = padded - pendingLength;
  for (int i = 0; i < 8; ++i)
    tail[tailLength - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
  Update(std::string_view(reinterpret_cast<const char*>(tail), tailLength));
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(64);
  for (const std::uint32_t word : state) {
    for (int shift = 28; shift >= 0; shift -= 4) hex += kHex[(word >> shift) & 0xF];
  }
  Start();
  return hex;
}
