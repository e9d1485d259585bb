#include "window/conversation/AddressKey.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <vector>

std::string normalizeAddress(std::string_view address) {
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
