#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Unicode rules on UTF-8 text, all through ICU. Bytes that are not valid UTF-8 count as ordinary,
// non-space characters; trimming returns the untouched bytes between the kept ends.
namespace unicode {

// Removes leading and trailing space separators (general category Zs) and horizontal tabs.
std::string trimSpacesAndTabs(std::string_view text);

// Removes leading and trailing white space and line breaks (the Unicode White_Space property).
std::string trimWhitespaceAndNewlines(std::string_view text);

// Full upper-case mapping in the root locale, whatever the user's locale ("idle" is "IDLE" in Turkey).
std::string upperCased(std::string_view text);

// Counts user-perceived characters (extended grapheme clusters) and those among them whose first
// code point has a numeric type (decimal, digit or numeric).
struct CharacterCounts {
  std::size_t characters = 0;
  std::size_t numeric = 0;
};
CharacterCounts countCharacters(std::string_view text);

// True when every byte sequence is well-formed UTF-8 (no surrogates, no overlong forms).
bool isValidUtf8(std::string_view text);

}  // namespace unicode
