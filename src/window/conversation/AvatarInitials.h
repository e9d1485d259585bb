#pragma once

#include <string>
#include <string_view>

// The initials of a shown name: the first characters (grapheme clusters) of its first two pieces split
// at U+0020, else its first character, upper-cased with the full mapping ("ß" gives "SS"); "?" for an
// empty name.
std::string avatarInitials(std::string_view name);
