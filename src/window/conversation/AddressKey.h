#pragma once

#include <string>
#include <string_view>

// The grouping and comparison key of a phone address: its decimal digits (general category Nd, any
// script, unconverted); with no digit the whole text lowercased; the last 10 digits of a longer number.
// Keys are in canonical composed form, so that canonically equivalent texts share one key.
std::string normalizeAddress(std::string_view address);
