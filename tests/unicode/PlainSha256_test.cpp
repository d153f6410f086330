// The plain SHA-256 of builds without libcrypto gives libcrypto's digests.
#include "unicode/PlainSha256.h"

#include <gtest/gtest.h>

#include <string>

#include "unicode/Sha256.h"

namespace {

TEST(PlainSha256Test, KnownVectors) {
  PlainSha256 sha;
  EXPECT_EQ("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855", sha.HexDigest());
  sha.Update("abc");
  EXPECT_EQ("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", sha.HexDigest());
  sha.Update("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq");
  EXPECT_EQ("248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1", sha.HexDigest());
}

// Every length around the block and padding edges, in pieces of every
// size, against libcrypto.
TEST(PlainSha256Test, SameAsLibcrypto) {
  ASSERT_TRUE(Sha256::FromLibcrypto()) << "libcrypto could not be loaded";
  std::string message;
  for (int i = 0; i < 300; ++i) message += static_cast<char>((i * 131 + 7) & 0xFF);
  for (std::size_t length = 0; length <= message.size(); ++length) {
    SCOPED_TRACE(length);
    const std::string_view whole = std::string_view(message).substr(0, length);
    Sha256 expected;
    expected.Update(whole);
    const std::string digest = expected.HexDigest();
    for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{64}, length + 1}) {
      PlainSha256 sha;
      for (std::size_t at = 0; at < length; at += piece) sha.Update(whole.substr(at, piece));
      ASSERT_EQ(digest, sha.HexDigest()) << "in pieces of " << piece;
    }
  }
}

}  // namespace
