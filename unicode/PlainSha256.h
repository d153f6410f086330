// SHA-256 in plain C++, for builds without libcrypto (the WebAssembly
// module): the same digests, without the processor's SHA instructions.
#ifndef ACIP_UNICODE_PLAINSHA256_H_
#define ACIP_UNICODE_PLAINSHA256_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class PlainSha256 {
 public:
  PlainSha256() { Start(); }

  // Adds bytes to the message.
  void Update(std::string_view bytes);

  // The digest of the message so far, as 64 lower-case hex digits; the
  // object starts a new message then.
  std::string HexDigest();

 private:
  static constexpr std::size_t kBlock = 64;

  void Start();
  void Compress(const unsigned char* block);

  std::array<std::uint32_t, 8> state;
  std::array<unsigned char, kBlock> pending;
  std::size_t pendingLength;
  std::uint64_t messageLength;  // in bytes
};

#endif  // ACIP_UNICODE_PLAINSHA256_H_
