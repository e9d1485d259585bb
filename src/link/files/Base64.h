#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks), table-driven.
namespace base64 {

// Characters needed for `byteCount` bytes.
constexpr std::size_t encodedSize(std::size_t byteCount) { return (byteCount + 2) / 3 * 4; }

// Bytes that decoding `textSize` characters can give at most.
constexpr std::size_t decodedCapacity(std::size_t textSize) { return textSize / 4 * 3 + 3; }

// Writes the Base64 text of `bytes` at `out`, which has room for encodedSize(bytes.size()).
void encodeTo(char* out, std::string_view bytes);

// Appends the Base64 text of `bytes` to `out`.
void encodeAppend(std::string& out, std::string_view bytes);
std::string encode(std::string_view bytes);

// Decodes leniently: every character outside A-Z, a-z, 0-9, "+", "/" and "=" is skipped (line breaks,
// spaces). What remains must be a whole number of quartets with "=" only as trailing padding of the
// last one; otherwise nothing. Empty text gives no bytes.
std::optional<std::string> decode(std::string_view text);
// The same into `out`, which has room for decodedCapacity(text.size()); gives the byte count.
std::optional<std::size_t> decodeTo(char* out, std::string_view text);

}  // namespace base64
