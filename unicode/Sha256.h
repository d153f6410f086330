// The SHA-256 of a document's input, for the TEI header that names its
// source: computed by libcrypto, which uses the processor's SHA
// instructions where it has them.
#ifndef ACIP_UNICODE_SHA256_H_
#define ACIP_UNICODE_SHA256_H_

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "toolkit/TFileStream.h"

class Sha256 {
 public:
  Sha256();
  ~Sha256();

  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  // Adds bytes to the message.
  void Update(std::string_view bytes);

  // The digest of the message so far, as 64 lower-case hex digits; the
  // object starts a new message then.
  std::string HexDigest();

 private:
  void* context;  // libcrypto's EVP_MD_CTX
};

// The SHA-256 of all the bytes of *file, as 64 lower-case hex digits; leaves
// the file at its start. Throws EReadError as the file does.
std::string FileSha256(TFileStream* file);

// The SHA-256 of a file computed by a thread of its own, from a stream of its
// own, while the caller reads the file for something else.
class BackgroundSha256 {
 public:
  // Starts on the file named fileName; Started() is false, and nothing
  // runs, when it is no longer the file of identity or no thread can be had.
  BackgroundSha256(const std::string& fileName, FileIdentity identity);
  // Waits for the thread; its result or failure is lost then.
  ~BackgroundSha256();

  BackgroundSha256(const BackgroundSha256&) = delete;
  BackgroundSha256& operator=(const BackgroundSha256&) = delete;

  bool Started() const { return worker.joinable(); }

  // Waits for the digest and returns it as FileSha256 does. Throws what the
  // thread's reading threw (EReadError). REQUIRES: Started(); called once.
  std::string Digest();

 private:
  std::unique_ptr<TFileStream> file;
  std::string digest;
  std::exception_ptr failure;
  std::thread worker;
};

#endif  // ACIP_UNICODE_SHA256_H_
