#pragma once

#include <string>
#include <string_view>

// Whether a To-field text reads as a phone number: it holds a decimal digit (any script), and trimmed
// of spaces and tabs it is its digits alone or begins with "+".
bool looksNumeric(std::string_view query);

// The number an SMS goes to: the recipient's decimal digits (any script, unconverted) in order, with
// one leading "+" kept when the text starts with one after leading spaces, since dropping it would
// dial a different number. Empty when the recipient holds no digit.
std::string smsNumber(std::string_view recipient);
