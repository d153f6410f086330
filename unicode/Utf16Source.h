// The input as the reader takes it: byte for byte, or, when it is UTF-16,
// as the same text in UTF-8 would be.
#ifndef ACIP_UNICODE_UTF16SOURCE_H_
#define ACIP_UNICODE_UTF16SOURCE_H_

#include <cstdint>
#include <memory>

#include "toolkit/Source.h"

class Utf16Source : public Source {
 public:
  // Reads the first block of *in and judges its encoding by it: UTF-16 when
  // it starts with a byte order mark (FF FE, FE FF), or when its every
  // other byte is NUL for most characters and no character is NUL. Else
  // the bytes pass as they are, and every call goes to *in. *in must
  // outlive the source.
  explicit Utf16Source(Source& in);

  enum class Encoding { kBytes, kUtf16Le, kUtf16Be };
  Encoding Judged() const { return encoding; }

  // UTF-16 is read as UTF-8: ASCII as itself, other characters as their
  // UTF-8 bytes, a lone surrogate as U+FFFD, an odd last byte as it is.
  std::int64_t Read(void* buffer, std::int64_t count) override;
  // Bytes: as *in. UTF-16 cannot move (EReadError but to the start).
  void Seek(std::int64_t offset) override;
  // A reading of *in's bytes as they are (for a digest of the input).
  std::unique_ptr<Source> ReadAgain() const override { return in.ReadAgain(); }
  bool CanReadAgain() const override { return in.CanReadAgain(); }
  FileIdentity Identity() const override { return in.Identity(); }
  // Bytes: as *in; UTF-16: not known.
  std::int64_t Size() const override { return encoding == Encoding::kBytes ? in.Size() : -1; }

 private:
  static constexpr std::int64_t kBlock = 64 * 1024;
  // The fewest bytes of UTF-16 without a byte order mark: two characters.
  static constexpr std::int64_t kFewestUnmarked = 4;

  // Fills raw with more of *in, keeping the bytes not yet taken.
  void Fill();
  // Decodes the next character of raw into to, which has room for four
  // bytes; returns how many it took. REQUIRES: raw holds a byte.
  int DecodeOne(unsigned char* to);

  Source& in;
  Encoding encoding = Encoding::kBytes;
  // Bytes of *in read and not yet taken: [rawAt, rawEnd).
  std::unique_ptr<unsigned char[]> raw;
  std::int64_t rawAt = 0;
  std::int64_t rawEnd = 0;
  bool drained = false;
  // The UTF-8 bytes of the last character decoded, from carryAt on not yet given.
  unsigned char carry[4] = {};
  int carryAt = 0;
  int carryEnd = 0;
};

#endif  // ACIP_UNICODE_UTF16SOURCE_H_
