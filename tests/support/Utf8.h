// UTF-8 documents as tests, fuzzers and benchmarks check them.
#ifndef ACIP_TESTS_SUPPORT_UTF8_H_
#define ACIP_TESTS_SUPPORT_UTF8_H_

#include <string>

// The code points of UTF-8 bytes; a malformed sequence gives U+FFFD.
std::u32string DecodeUtf8(const std::string& bytes);

// True when bytes are well-formed UTF-8 (no overlong forms, surrogates or
// code points past U+10FFFF).
bool IsValidUtf8(const std::string& bytes);

#endif  // ACIP_TESTS_SUPPORT_UTF8_H_
