#pragma once

#include <cstddef>

// The wide steps of the Base64 codec on processors with AVX2 (checked once at run time): 32 characters
// or 24 bytes per step. Each handles a prefix of its input and leaves the rest to the scalar code.
namespace base64::avx2 {

bool available();

// Decodes blocks of 32 plain digits while the input has at least 48 characters left; stops before a
// block holding anything else. Writes 32 bytes per block of which 24 count. Advances both pointers.
void decodeBlocks(const unsigned char*& in, const unsigned char* end, char*& out);

// Encodes 24 bytes per step while at least 28 are readable. Advances both pointers; gives the count of
// bytes consumed.
std::size_t encodeBlocks(const unsigned char*& in, std::size_t size, char*& out);

}  // namespace base64::avx2
