// Packing the bytes of a 16-byte load that a mask keeps: the reader copies
// comment text sixteen bytes at a time while it drops the illegal ones.
#ifndef ACIP_UNICODE_BYTEPACK_H_
#define ACIP_UNICODE_BYTEPACK_H_

#include <cstddef>

// Stores the bytes of the 16 at from whose bits are set in keep (bit i for
// byte i; bits past 15 are ignored) at to, in order, and returns how many.
// The 16 bytes at to may all be written. With the processor's byte shuffle
// where it has one, else byte by byte.
std::size_t PackBytes(const unsigned char* from, unsigned keep, char* to);

// The same byte by byte, whatever the processor: what PackBytes must equal.
std::size_t PackBytesOneByOne(const unsigned char* from, unsigned keep, char* to);

#endif  // ACIP_UNICODE_BYTEPACK_H_
