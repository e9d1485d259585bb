#pragma once

#include <string>
#include <string_view>

// Edits of the dial pad's number, on UTF-8 text.
namespace dialpad {

// The characters the pad and the keyboard can add.
inline constexpr std::string_view dialCharacters = "0123456789*#";

// True when `text` is non-empty and stands as one contiguous run inside "0123456789*#" ("45", "9*#").
bool isDialRun(std::string_view text);

// `number` without its last user-perceived character (extended grapheme cluster): a letter with its
// combining marks or a whole emoji goes at once. Empty text stays empty.
std::string withoutLastCharacter(std::string_view number);

}  // namespace dialpad
