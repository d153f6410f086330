// The SHA-256 of a document's input, for the TEI header that names its
// source: computed by libcrypto, which uses the processor's SHA
// instructions where it has them.
#ifndef ACIP_UNICODE_SHA256_H_
#define ACIP_UNICODE_SHA256_H_

#include <string>
#include <string_view>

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

#endif  // ACIP_UNICODE_SHA256_H_
