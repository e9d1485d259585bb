#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// `size` bytes that differ from one offset to the next and repeat for the same seed, so that a file
// that arrives with a chunk misplaced or missing compares unequal.
std::string pseudoRandomBytes(std::size_t size, std::uint32_t seed);
