// SHA-256 of our own, without libcrypto: with the processor's SHA
// instructions where an x86-64 has them, else in plain C++ (the WebAssembly
// module, other processors).
#ifndef ACIP_UNICODE_PLAINSHA256_H_
#define ACIP_UNICODE_PLAINSHA256_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class PlainSha256 {
 public:
  // With instructions false, plain C++ computes it also where the processor
  // has SHA instructions.
  explicit PlainSha256(bool instructions = true)
      : useInstructions(instructions && HasShaInstructions()) {
    Start();
  }

  // Adds bytes to the message.
  void Update(std::string_view bytes);

  // The digest of the message so far, as 64 lower-case hex digits; the
  // object starts a new message then.
  std::string HexDigest();

  // True when the processor has the SHA instructions this class uses.
  static bool HasShaInstructions();

 private:
  static constexpr std::size_t kBlock = 64;

  void Start();
  // Compresses count whole blocks at p into state.
  void Compress(const unsigned char* p, std::size_t count);

  bool useInstructions;
  std::array<std::uint32_t, 8> state;
  std::array<unsigned char, kBlock> pending;
  std::size_t pendingLength;
  std::uint64_t messageLength;  // in bytes
};

#endif  // ACIP_UNICODE_PLAINSHA256_H_
