#include "link/files/Base64.h"

#include "link/files/Base64Avx2.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace base64 {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Set in a decoding-table entry for every character that is not one of the 64 digits ("=" included).
constexpr std::uint32_t kNotDigit = 0x80000000u;

constexpr int digitValue(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// One table per position in a quartet, each holding the digit already shifted to its place in the
// 24-bit group, so that a clean quartet decodes with four loads and three ORs.
using Table = std::array<std::uint32_t, 256>;

constexpr Table makeTable(int position) {
  Table table{};
  for (int c = 0; c < 256; ++c) {
    const int value = digitValue(static_cast<unsigned char>(c));
    table[static_cast<std::size_t>(c)] =
        value < 0 ? kNotDigit : static_cast<std::uint32_t>(value) << (18 - 6 * position);
  }
  return table;
}

constexpr Table kTable0 = makeTable(0);
constexpr Table kTable1 = makeTable(1);
constexpr Table kTable2 = makeTable(2);
constexpr Table kTable3 = makeTable(3);

// Two output characters per 12 bits of input, so that a group of three bytes takes two loads.
using PairTable = std::array<std::array<char, 2>, 4096>;

constexpr PairTable makePairTable() {
  PairTable table{};
  for (std::size_t i = 0; i < 4096; ++i) table[i] = {kAlphabet[i >> 6], kAlphabet[i & 63]};
  return table;
}

constexpr PairTable kPairs = makePairTable();

inline void putGroup(char*& out, std::uint32_t group) {
  out[0] = static_cast<char>(group >> 16);
  out[1] = static_cast<char>(group >> 8);
  out[2] = static_cast<char>(group);
  out += 3;
}

// The careful path: reads one quartet a character at a time, skipping foreign characters and checking
// the padding. Advances `in` past the quartet (or to the end) and `out` past its bytes. A padded quartet
// must be the last one: after it only foreign characters may follow.
enum class Step { quartet, end, invalid };

Step decodeCarefully(const unsigned char*& in, const unsigned char* end, char*& out, bool& padded) {
  std::uint32_t group = 0;
  int filled = 0;   // characters of the quartet, padding included
  int padding = 0;  // "=" among them
  for (; in != end; ++in) {
    const unsigned char c = *in;
    if (c == '=') {
      if (padded || filled < 2) return Step::invalid;
      ++padding;
    } else {
      const std::uint32_t value = kTable0[c];
      if (value & kNotDigit) continue;  // outside the alphabet: skipped
      if (padded || padding > 0) return Step::invalid;
      group |= value >> (6 * filled);
    }
    if (++filled == 4) {
      ++in;
      out[0] = static_cast<char>(group >> 16);
      if (padding < 2) out[1] = static_cast<char>(group >> 8);
      if (padding < 1) out[2] = static_cast<char>(group);
      out += 3 - padding;
      padded = padding > 0;
      return Step::quartet;
    }
  }
  return filled == 0 ? Step::end : Step::invalid;
}

}  // namespace

void encodeTo(char* dst, std::string_view bytes) {
  const auto* src = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t remaining = bytes.size();
  if (avx2::available()) remaining -= avx2::encodeBlocks(src, remaining, dst);
  // Six bytes per step from one 64-bit load (eight readable bytes needed): four 12-bit indices.
  for (; remaining >= 8; remaining -= 6, src += 6, dst += 8) {
    std::uint64_t word;
    std::memcpy(&word, src, 8);
    word = __builtin_bswap64(word);
    std::memcpy(dst, kPairs[(word >> 52) & 0xfff].data(), 2);
    std::memcpy(dst + 2, kPairs[(word >> 40) & 0xfff].data(), 2);
    std::memcpy(dst + 4, kPairs[(word >> 28) & 0xfff].data(), 2);
    std::memcpy(dst + 6, kPairs[(word >> 16) & 0xfff].data(), 2);
  }
  for (; remaining >= 3; remaining -= 3, src += 3, dst += 4) {
    const std::uint32_t group = (std::uint32_t{src[0]} << 16) | (std::uint32_t{src[1]} << 8) | src[2];
    std::memcpy(dst, kPairs[group >> 12].data(), 2);
    std::memcpy(dst + 2, kPairs[group & 0xfff].data(), 2);
  }
  if (remaining > 0) {
    const std::uint32_t group =
        (std::uint32_t{src[0]} << 16) | (remaining == 2 ? std::uint32_t{src[1]} << 8 : 0u);
    dst[0] = kAlphabet[(group >> 18) & 63];
    dst[1] = kAlphabet[(group >> 12) & 63];
    dst[2] = remaining == 2 ? kAlphabet[(group >> 6) & 63] : '=';
    dst[3] = '=';
  }
}

void encodeAppend(std::string& out, std::string_view bytes) {
  const std::size_t start = out.size();
  out.resize(start + encodedSize(bytes.size()));
  encodeTo(out.data() + start, bytes);
}

std::string encode(std::string_view bytes) {
  std::string out;
  encodeAppend(out, bytes);
  return out;
}

std::optional<std::size_t> decodeTo(char* const start, std::string_view text) {
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = in + text.size();
  char* out = start;
  bool padded = false;
  const bool wide = avx2::available();
  for (;;) {
    if (wide && !padded) avx2::decodeBlocks(in, end, out);
    // Fast path: whole quartets of plain digits, the shape of clean text. Two quartets per step go
    // out as one 8-byte store of which 6 count; the output has room for the 2 beyond.
    while (!padded && end - in >= 8) {
      const std::uint32_t first = kTable0[in[0]] | kTable1[in[1]] | kTable2[in[2]] | kTable3[in[3]];
      const std::uint32_t second = kTable0[in[4]] | kTable1[in[5]] | kTable2[in[6]] | kTable3[in[7]];
      if ((first | second) & kNotDigit) break;
      const std::uint64_t word =
          __builtin_bswap64((std::uint64_t{first} << 40) | (std::uint64_t{second} << 16));
      std::memcpy(out, &word, 8);
      out += 6;
      in += 8;
    }
    while (!padded && end - in >= 4) {
      const std::uint32_t group = kTable0[in[0]] | kTable1[in[1]] | kTable2[in[2]] | kTable3[in[3]];
      if (group & kNotDigit) break;
      putGroup(out, group);
      in += 4;
    }
    if (in == end) break;
    // A quartet with padding or foreign characters; after it the fast path resumes.
    const Step step = decodeCarefully(in, end, out, padded);
    if (step == Step::invalid) return std::nullopt;
    if (step == Step::end) break;
  }
  return static_cast<std::size_t>(out - start);
}

std::optional<std::string> decode(std::string_view text) {
  std::string bytes(decodedCapacity(text.size()), '\0');
  const auto count = decodeTo(bytes.data(), text);
  if (!count) return std::nullopt;
  bytes.resize(*count);
  return bytes;
}

}  // namespace base64
