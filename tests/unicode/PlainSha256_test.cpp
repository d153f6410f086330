// The SHA-256 of our own gives libcrypto's digests, with the processor's SHA
// instructions and in plain C++.
#include "unicode/PlainSha256.h"

#include <gtest/gtest.h>

#include <string>

#include "unicode/Sha256.h"

namespace {

// Both ways of computing it; with the instructions only where the
// processor has them (else it is plain C++ twice).
constexpr struct {
  const char* name;
  bool instructions;
} kWays[] = {{"SHA instructions", true}, {"plain C++", false}};

TEST(PlainSha256Test, KnownVectors) {
  static const struct {
    std::string message;
    const char* digest;
  } kCases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& way : kWays) {
    SCOPED_TRACE(way.name);
    PlainSha256 sha(way.instructions);
    for (const auto& c : kCases) {
      sha.Update(c.message);
      EXPECT_EQ(c.digest, sha.HexDigest()) << "of " << c.message.size() << " bytes";
    }
  }
}

// Every length around the block and padding edges, in pieces of every
// size, and a long message in pieces of many blocks, against libcrypto.
TEST(PlainSha256Test, SameAsLibcrypto) {
  ASSERT_TRUE(Sha256::LibcryptoLoads()) << "libcrypto could not be loaded";
  std::string message;
  for (int i = 0; i < 300; ++i) message += static_cast<char>((i * 131 + 7) & 0xFF);
  std::string longMessage;
  for (std::uint32_t x = 1; longMessage.size() < 100000; x = x * 1103515245 + 12345) {
    longMessage += static_cast<char>(x >> 24);
  }
  auto libcrypto = [](std::string_view bytes) {
    Sha256 sha(Sha256::Engine::kLibcrypto);
    sha.Update(bytes);
    return sha.HexDigest();
  };
  for (const auto& way : kWays) {
    SCOPED_TRACE(way.name);
    for (std::size_t length = 0; length <= message.size(); ++length) {
      SCOPED_TRACE(length);
      const std::string_view whole = std::string_view(message).substr(0, length);
      const std::string digest = libcrypto(whole);
      for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{64}, length + 1}) {
        PlainSha256 sha(way.instructions);
        for (std::size_t at = 0; at < length; at += piece) sha.Update(whole.substr(at, piece));
        ASSERT_EQ(digest, sha.HexDigest()) << "in pieces of " << piece;
      }
    }
    for (std::size_t piece : {std::size_t{4099}, longMessage.size()}) {
      PlainSha256 sha(way.instructions);
      for (std::size_t at = 0; at < longMessage.size(); at += piece) {
        sha.Update(std::string_view(longMessage).substr(at, piece));
      }
      EXPECT_EQ(libcrypto(longMessage), sha.HexDigest()) << "long, in pieces of " << piece;
    }
  }
}

// The digest of a run is the same whoever computes it.
TEST(PlainSha256Test, FastestIsLibcryptos) {
  ASSERT_TRUE(Sha256::LibcryptoLoads()) << "libcrypto could not be loaded";
  Sha256 fastest;
  Sha256 libcrypto(Sha256::Engine::kLibcrypto);
  const std::string message(5000, '\xF0');
  fastest.Update(message);
  libcrypto.Update(message);
  EXPECT_EQ(libcrypto.HexDigest(), fastest.HexDigest());
}

}  // namespace
