#pragma once

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Readings of single members of a phone message. A member of a JSON kind that a reading does not
// accept yields no value, never an error.
namespace field {

// A JSON string, the empty one included.
std::optional<std::string> text(const boost::json::object& object, std::string_view key);

// Any JSON number, truncated toward zero, when the result fits a signed 64-bit integer.
std::optional<std::int64_t> wholeNumber(const boost::json::object& object, std::string_view key);

// Any value, null included.
bool isPresent(const boost::json::object& object, std::string_view key);

// Any JSON number as a double.
std::optional<double> number(const boost::json::object& object, std::string_view key);

// A JSON number with an integral value that fits a signed 64-bit integer (2.0 is 2; 2.5 is nothing).
std::optional<std::int64_t> integral(const boost::json::object& object, std::string_view key);

// A JSON boolean only.
std::optional<bool> boolean(const boost::json::object& object, std::string_view key);

// The same rules applied to a value already in hand.
std::optional<std::int64_t> integralValue(const boost::json::value& value);
std::optional<std::int64_t> truncatedValue(const boost::json::value& value);

}  // namespace field
