// The SHA-256 of a document's input, for the TEI header that names its
// source: computed with the processor's SHA instructions where an x86-64 has
// them; else by libcrypto (which uses other processors' own), loaded when
// first asked for; in plain C++ where it cannot be loaded.
#ifndef ACIP_UNICODE_SHA256_H_
#define ACIP_UNICODE_SHA256_H_

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "toolkit/Source.h"

class Sha256 {
 public:
  // Who computes the digest.
  enum class Engine {
    kFastest,    // the SHA instructions, else libcrypto, else plain C++
    kLibcrypto,  // libcrypto where it can be loaded, else plain C++
  };

  explicit Sha256(Engine engine = Engine::kFastest);
  ~Sha256();

  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  // Adds bytes to the message.
  void Update(std::string_view bytes);

  // The digest of the message so far, as 64 lower-case hex digits; the
  // object starts a new message then.
  std::string HexDigest();

  // True when libcrypto can be loaded (it is then, for the rest of the
  // process).
  static bool LibcryptoLoads();

 private:
  bool library;   // libcrypto computes it
  void* context;  // libcrypto's EVP_MD_CTX, or a PlainSha256
};

// The SHA-256 of the bytes of source from where it stands to its end, as 64
// lower-case hex digits. Throws EReadError as the source does.
std::string SourceSha256(Source& source);

// The SHA-256 of a file computed by a thread of its own, from a stream of its
// own, while the caller reads the file for something else.
class BackgroundSha256 {
 public:
  // Starts on a second reading of source; Started() is false, and nothing
  // runs, when it cannot be read again or no thread can be had.
  explicit BackgroundSha256(const Source& source);
  // Waits for the thread; its result or failure is lost then.
  ~BackgroundSha256();

  BackgroundSha256(const BackgroundSha256&) = delete;
  BackgroundSha256& operator=(const BackgroundSha256&) = delete;

  bool Started() const { return worker.joinable(); }

  // Waits for the digest and returns it as FileSha256 does. Throws what the
  // thread's reading threw (EReadError). REQUIRES: Started(); called once.
  std::string Digest();

 private:
  std::unique_ptr<Source> again;
  std::string digest;
  std::exception_ptr failure;
  std::thread worker;
};

#endif  // ACIP_UNICODE_SHA256_H_
