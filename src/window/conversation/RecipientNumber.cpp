#include "window/conversation/RecipientNumber.h"

#include "link/UnicodeText.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace {

std::string decimalDigits(std::string_view text) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  std::string digits;
  for (std::int32_t i = 0; i < length;) {
    const std::int32_t start = i;
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    if (c >= 0 && u_charType(c) == U_DECIMAL_DIGIT_NUMBER) digits.append(text.substr(start, i - start));
  }
  return digits;
}

}  // namespace

bool looksNumeric(std::string_view query) {
  const std::string digits = decimalDigits(query);
  if (digits.empty()) return false;
  const std::string trimmed = unicode::trimSpacesAndTabs(query);
  return trimmed == digits || trimmed.starts_with('+');
}

std::string smsNumber(std::string_view recipient) {
  const std::string digits = decimalDigits(recipient);
  if (digits.empty()) return digits;
  const std::size_t first = recipient.find_first_not_of(' ');
  const bool international = first != std::string_view::npos && recipient[first] == '+';
  return international ? "+" + digits : digits;
}
