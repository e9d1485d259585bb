#include "link/UnicodeText.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace unicode {
namespace {

// Trims the code points that `isTrimmed` accepts from both ends, returning the bytes in between.
template <class Predicate>
std::string trim(std::string_view text, Predicate isTrimmed) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  std::int32_t begin = 0;
  while (begin < length) {
    std::int32_t next = begin;
    UChar32 c = 0;
    U8_NEXT(bytes, next, length, c);
    if (c < 0 || !isTrimmed(c)) break;
    begin = next;
  }
  std::int32_t end = length;
  while (end > begin) {
    std::int32_t previous = end;
    UChar32 c = 0;
    U8_PREV(bytes, begin, previous, c);
    if (c < 0 || !isTrimmed(c)) break;
    end = previous;
  }
  return std::string(text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin)));
}

}  // namespace

std::string trimSpacesAndTabs(std::string_view text) {
  return trim(text, [](UChar32 c) { return c == U'\t' || u_charType(c) == U_SPACE_SEPARATOR; });
}

std::string trimWhitespaceAndNewlines(std::string_view text) {
  return trim(text, [](UChar32 c) { return u_isUWhiteSpace(c) != 0; });
}

std::string upperCased(std::string_view text) {
  auto string = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
  string.toUpper(icu::Locale::getRoot());
  std::string result;
  string.toUTF8String(result);
  return result;
}

CharacterCounts countCharacters(std::string_view text) {
  CharacterCounts counts;
  if (text.empty()) return counts;
  const auto string = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> clusters(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  if (U_FAILURE(status) || !clusters) return counts;
  clusters->setText(string);
  std::int32_t start = clusters->first();
  for (std::int32_t end = clusters->next(); end != icu::BreakIterator::DONE; start = end, end = clusters->next()) {
    ++counts.characters;
    const UChar32 first = string.char32At(start);
    if (u_getIntPropertyValue(first, UCHAR_NUMERIC_TYPE) != U_NT_NONE) ++counts.numeric;
  }
  return counts;
}

bool isValidUtf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int64_t>(text.size());
  // U8_NEXT takes 32-bit offsets: walk longer texts in windows that end on a character boundary.
  std::int64_t offset = 0;
  while (offset < length) {
    const std::int32_t window = static_cast<std::int32_t>(std::min<std::int64_t>(length - offset, 1 << 30));
    std::int32_t i = 0;
    while (i < window) {
      UChar32 c = 0;
      const std::int32_t before = i;
      U8_NEXT(bytes + offset, i, window, c);
      if (c < 0) {
        // A character cut by the window's end is read again from the next window.
        if (window < length - offset && window - before < 4) {
          i = before;
          break;
        }
        return false;
      }
    }
    if (i == 0) return false;
    offset += i;
  }
  return true;
}

}  // namespace unicode
