#include "link/files/Base64Avx2.h"

#include <immintrin.h>

// The methods are Wojciech Muła's and Daniel Lemire's ("Faster Base64 Encoding and Decoding Using AVX2
// Instructions", ACM TOW 2018): characters are classified and translated by their nibbles through
// 16-entry shuffle tables, and the 6-bit values are packed with multiply-add instructions.
namespace base64::avx2 {

bool available() {
  static const bool hasAvx2 = __builtin_cpu_supports("avx2");
  return hasAvx2;
}

__attribute__((target("avx2"))) void decodeBlocks(const unsigned char*& in, const unsigned char* end,
                                                  char*& out) {
  // A byte is a digit exactly when the bits chosen by its low nibble and by its high nibble are disjoint.
  const __m256i lowBits = _mm256_setr_epi8(0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11,
                                           0x13, 0x1A, 0x1B, 0x1B, 0x1B, 0x1A, 0x15, 0x11, 0x11, 0x11,
                                           0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13, 0x1A, 0x1B, 0x1B,
                                           0x1B, 0x1A);
  const __m256i highBits = _mm256_setr_epi8(0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10,
                                            0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x01, 0x02,
                                            0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10,
                                            0x10, 0x10);
  // What to add to a digit to get its value, by high nibble ("/" one place down).
  const __m256i roll = _mm256_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16,
                                        19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0);
  const __m256i nibble = _mm256_set1_epi8(0x0f);
  const __m256i slash = _mm256_set1_epi8('/');
  const __m256i pack = _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1, 2, 1, 0,
                                        6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
  const __m256i gather = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7);

  while (end - in >= 48) {
    const __m256i text = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
    const __m256i high = _mm256_and_si256(_mm256_srli_epi32(text, 4), nibble);
    const __m256i low = _mm256_and_si256(text, nibble);
    if (!_mm256_testz_si256(_mm256_shuffle_epi8(lowBits, low), _mm256_shuffle_epi8(highBits, high))) {
      return;
    }
    const __m256i index = _mm256_add_epi8(_mm256_cmpeq_epi8(text, slash), high);
    const __m256i values = _mm256_add_epi8(text, _mm256_shuffle_epi8(roll, index));
    // Four 6-bit values to 24 bits per 32-bit lane, then the three bytes of each lane side by side.
    const __m256i pairs = _mm256_maddubs_epi16(values, _mm256_set1_epi32(0x01400140));
    const __m256i groups = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00011000));
    const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(groups, pack), gather);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), bytes);
    in += 32;
    out += 24;
  }
}

__attribute__((target("avx2"))) std::size_t encodeBlocks(const unsigned char*& in, std::size_t size,
                                                         char*& out) {
  // Each 32-bit lane gets the bytes b a c b of one group a b c, from which multiplies pick the sextets.
  const __m256i spread = _mm256_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10, 1, 0, 2, 1,
                                          4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10);
  // Offsets from a value to its character, chosen by a small index computed from the value.
  const __m256i offsets = _mm256_setr_epi8('a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
                                           '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '+' - 62,
                                           '/' - 63, 'A', 0, 0, 'a' - 26, '0' - 52, '0' - 52, '0' - 52,
                                           '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
                                           '0' - 52, '+' - 62, '/' - 63, 'A', 0, 0);
  std::size_t consumed = 0;
  while (size - consumed >= 28) {
    const __m128i lowHalf = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i highHalf = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 12));
    __m256i data = _mm256_inserti128_si256(_mm256_castsi128_si256(lowHalf), highHalf, 1);
    data = _mm256_shuffle_epi8(data, spread);
    const __m256i first = _mm256_mulhi_epu16(_mm256_and_si256(data, _mm256_set1_epi32(0x0fc0fc00)),
                                             _mm256_set1_epi32(0x04000040));
    const __m256i second = _mm256_mullo_epi16(_mm256_and_si256(data, _mm256_set1_epi32(0x003f03f0)),
                                              _mm256_set1_epi32(0x01000010));
    const __m256i values = _mm256_or_si256(first, second);
    __m256i index = _mm256_subs_epu8(values, _mm256_set1_epi8(51));
    const __m256i upper = _mm256_cmpgt_epi8(_mm256_set1_epi8(26), values);
    index = _mm256_or_si256(index, _mm256_and_si256(upper, _mm256_set1_epi8(13)));
    const __m256i text = _mm256_add_epi8(values, _mm256_shuffle_epi8(offsets, index));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), text);
    in += 24;
    out += 32;
    consumed += 24;
  }
  return consumed;
}

}  // namespace base64::avx2
