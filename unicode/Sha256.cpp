// SHA-256 through libcrypto's EVP interface, or in plain C++ where the build
// has no libcrypto.
#include "unicode/Sha256.h"

#if !defined(ACIP_PLAIN_SHA256)
#include <openssl/evp.h>
#endif

#include <memory>
#include <new>
#include <system_error>

#include "toolkit/FileErrors.h"
#include "unicode/PlainSha256.h"

#if defined(ACIP_PLAIN_SHA256)

namespace {

PlainSha256* Context(void* p) { return static_cast<PlainSha256*>(p); }

}  // namespace

Sha256::Sha256() : context(new PlainSha256) {}

Sha256::~Sha256() { delete Context(context); }

void Sha256::Update(std::string_view bytes) { Context(context)->Update(bytes); }

std::string Sha256::HexDigest() { return Context(context)->HexDigest(); }

#else

namespace {

EVP_MD_CTX* Context(void* p) { return static_cast<EVP_MD_CTX*>(p); }

void Start(void* context) {
  if (EVP_DigestInit_ex(Context(context), EVP_sha256(), nullptr) != 1) throw std::bad_alloc();
}

}  // namespace

Sha256::Sha256() : context(EVP_MD_CTX_new()) {
  if (context == nullptr) throw std::bad_alloc();
  Start(context);
}

Sha256::~Sha256() { EVP_MD_CTX_free(Context(context)); }

void Sha256::Update(std::string_view bytes) {
  EVP_DigestUpdate(Context(context), bytes.data(), bytes.size());
}

std::string Sha256::HexDigest() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(Context(context), digest, &length);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0xF];
  }
  Start(context);
  return hex;
}

#endif

std::string SourceSha256(Source& source) {
  // Large reads: the digest runs at several GB/s, the system calls would
  // cost more than it. A short input of known size needs no more than its
  // bytes and one more, which finds the end.
  constexpr std::int64_t kMostChunk = 1024 * 1024;
  const std::int64_t size = source.Size();
  const std::int64_t chunk = size >= 0 && size < kMostChunk ? size + 1 : kMostChunk;
  const auto buffer = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(chunk));
  Sha256 sha;
  for (;;) {
    const std::int64_t n = source.Read(buffer.get(), chunk);
    if (n <= 0) break;
    sha.Update(std::string_view(buffer.get(), static_cast<std::size_t>(n)));
  }
  return sha.HexDigest();
}

BackgroundSha256::BackgroundSha256(const Source& source) {
  if (!source.CanReadAgain()) return;
  again = source.ReadAgain();
  try {
    worker = std::thread([this] {
      try {
        digest = SourceSha256(*again);
      } catch (...) {
        failure = std::current_exception();
      }
    });
  } catch (const std::system_error&) {
  }
}

BackgroundSha256::~BackgroundSha256() {
  if (worker.joinable()) worker.join();
}

std::string BackgroundSha256::Digest() {
  worker.join();
  if (failure) std::rethrow_exception(failure);
  return digest;
}
