// SHA-256 with the processor's SHA instructions where PlainSha256 has them,
// else through libcrypto's EVP interface, loaded at the first digest a run
// asks for (most runs ask for none, and loading it at start costs a process
// more than an empty conversion), or in plain C++ where there is no
// libcrypto to load.
#include "unicode/Sha256.h"

#if !defined(ACIP_PLAIN_SHA256)
#include <openssl/evp.h>
#endif

#include <memory>
#include <new>
#include <system_error>

#include "toolkit/FileErrors.h"
#include "unicode/PlainSha256.h"
#if !defined(ACIP_PLAIN_SHA256)
#include "toolkit/SharedLibrary.h"
#endif

namespace {

PlainSha256* Plain(void* p) { return static_cast<PlainSha256*>(p); }

#if defined(ACIP_PLAIN_SHA256)

struct Library {
  bool loaded = false;
};

const Library& Crypto() {
  static const Library none;
  return none;
}

#else

// The functions of libcrypto a digest takes.
struct Library {
  bool loaded = false;
  decltype(&EVP_MD_CTX_new) newContext = nullptr;
  decltype(&EVP_MD_CTX_free) freeContext = nullptr;
  decltype(&EVP_sha256) sha256 = nullptr;
  decltype(&EVP_DigestInit_ex) init = nullptr;
  decltype(&EVP_DigestUpdate) update = nullptr;
  decltype(&EVP_DigestFinal_ex) final = nullptr;
};

Library Load() {
  Library l;
  void* library = OpenSharedLibrary({"libcrypto.so.3", "libcrypto.so"});
  if (library == nullptr) return l;
  // Kept loaded for the rest of the process.
  l.loaded = FindFunction(library, "EVP_MD_CTX_new", &l.newContext) &&
             FindFunction(library, "EVP_MD_CTX_free", &l.freeContext) &&
             FindFunction(library, "EVP_sha256", &l.sha256) &&
             FindFunction(library, "EVP_DigestInit_ex", &l.init) &&
             FindFunction(library, "EVP_DigestUpdate", &l.update) &&
             FindFunction(library, "EVP_DigestFinal_ex", &l.final);
  return l;
}

const Library& Crypto() {
  static const Library library = Load();
  return library;
}

EVP_MD_CTX* Context(void* p) { return static_cast<EVP_MD_CTX*>(p); }

void Start(void* context) {
  if (Crypto().init(Context(context), Crypto().sha256(), nullptr) != 1) throw std::bad_alloc();
}

#endif

}  // namespace

Sha256::Sha256(Engine engine)
    : library((engine == Engine::kLibcrypto || !PlainSha256::HasShaInstructions()) &&
              Crypto().loaded) {
#if !defined(ACIP_PLAIN_SHA256)
  if (library) {
    context = Crypto().newContext();
    if (context == nullptr) throw std::bad_alloc();
    Start(context);
    return;
  }
#endif
  context = new PlainSha256;
}

Sha256::~Sha256() {
#if !defined(ACIP_PLAIN_SHA256)
  if (library) {
    Crypto().freeContext(Context(context));
    return;
  }
#endif
  delete Plain(context);
}

void Sha256::Update(std::string_view bytes) {
#if !defined(ACIP_PLAIN_SHA256)
  if (library) {
    Crypto().update(Context(context), bytes.data(), bytes.size());
    return;
  }
#endif
  Plain(context)->Update(bytes);
}

std::string Sha256::HexDigest() {
#if !defined(ACIP_PLAIN_SHA256)
  if (library) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    Crypto().final(Context(context), digest, &length);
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
  return Plain(context)->HexDigest();
}

bool Sha256::LibcryptoLoads() { return Crypto().loaded; }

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
