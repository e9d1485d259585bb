#pragma once

#include <string>

// One code point as UTF-8, for tests that build texts character by character.
std::string utf8(char32_t c);
