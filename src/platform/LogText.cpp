#include "platform/Log.h"

#include <cstddef>
#include <cstdint>

namespace platform {
namespace {

constexpr char hexDigits[] = "0123456789abcdef";

// The length of the valid UTF-8 sequence at `at` and its code point; 0 when the byte there begins
// none (overlong forms, surrogates and code points above U+10FFFF are not valid).
std::size_t sequenceAt(std::string_view text, std::size_t at, char32_t& codePoint) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[at + i]); };
  const std::uint8_t lead = byte(0);
  std::size_t length = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1Fu;
    minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0Fu;
    minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07u;
    minimum = 0x10000;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0u) != 0x80u) return 0;
    codePoint = (codePoint << 6) | (byte(i) & 0x3Fu);
  }
  if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

std::string logText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    char32_t codePoint = 0;
    const std::size_t length = sequenceAt(text, at, codePoint);
    if (length == 0) {
      const auto value = static_cast<std::uint8_t>(text[at]);
      out += "\\x";
      out += hexDigits[value >> 4];
      out += hexDigits[value & 0xFu];
      ++at;
      continue;
    }
    switch (codePoint) {
      case U'\n': out += "\\n"; break;
      case U'\r': out += "\\r"; break;
      case U'\t': out += "\\t"; break;
      case U'\\': out += "\\\\"; break;
      // U+2028 and U+2029 break lines in editors and log viewers that follow Unicode.
      case U'\u2028': out += "\\u2028"; break;
      case U'\u2029': out += "\\u2029"; break;
      default:
        if (codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F)) {
          out += "\\u00";
          out += hexDigits[codePoint >> 4];
          out += hexDigits[codePoint & 0xFu];
        } else {
          out.append(text.substr(at, length));
        }
    }
    at += length;
  }
  return out;
}

}  // namespace platform
