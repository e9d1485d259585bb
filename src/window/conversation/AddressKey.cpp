#include "window/conversation/AddressKey.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <vector>

namespace {

// ASCII holds no decimal digits but 0 to 9, lowers within itself and is already composed: the common
// case needs no conversion, which keeps a regrouping of a long history within a frame.
std::string asciiKey(std::string_view address) {
  // The last ten digits, gathered from the end: the key never needs more.
  char last[10];
  std::size_t count = 0;
  for (auto c = address.rbegin(); c != address.rend() && count < sizeof last; ++c) {
    if (*c >= '0' && *c <= '9') last[count++] = *c;
  }
  if (count == 0) {
    std::string lowered(address);
    for (char& c : lowered) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lowered;
  }
  std::reverse(last, last + count);
  return std::string(last, count);
}

}  // namespace

std::string normalizeAddress(std::string_view address) {
  if (std::all_of(address.begin(), address.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return asciiKey(address);
  }
  const icu::UnicodeString text =
      icu::UnicodeString::fromUTF8(icu::StringPiece(address.data(), static_cast<int32_t>(address.size())));
  std::vector<UChar32> digits;
  for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
    const UChar32 c = text.char32At(i);
    if (u_charType(c) == U_DECIMAL_DIGIT_NUMBER) digits.push_back(c);
  }
  icu::UnicodeString key;
  if (digits.empty()) {
    key = text;
    key.toLower(icu::Locale::getRoot());
  } else {
    const std::size_t first = digits.size() >= 10 ? digits.size() - 10 : 0;
    for (std::size_t i = first; i < digits.size(); ++i) key.append(digits[i]);
  }
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_SUCCESS(status)) {
    icu::UnicodeString composed = nfc->normalize(key, status);
    if (U_SUCCESS(status)) key = composed;
  }
  std::string out;
  key.toUTF8String(out);
  return out;
}
