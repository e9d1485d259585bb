#pragma once

#include <string>
#include <string_view>

// Text folded for the search: the full default lower-case mapping (whatever the user's locale), then
// canonical composition, so that a plain substring test finds canonically equivalent spellings.
std::string searchFolded(std::string_view text);
