#include "state/FieldReading.h"

#include <cmath>
#include <limits>

namespace field {
namespace {

// 2^63 is exactly representable as a double; the signed range is [-2^63, 2^63).
constexpr double kTwoToThe63 = 9223372036854775808.0;

const boost::json::value* member(const boost::json::object& object, std::string_view key) {
  return object.if_contains(key);
}

std::optional<std::int64_t> fromDouble(double value) {
  if (!std::isfinite(value) || value < -kTwoToThe63 || value >= kTwoToThe63) return std::nullopt;
  return static_cast<std::int64_t>(value);
}

}  // namespace

std::optional<std::string> text(const boost::json::object& object, std::string_view key) {
  const auto* value = member(object, key);
  if (value == nullptr || !value->is_string()) return std::nullopt;
  const auto& string = value->get_string();
  return std::string(string.data(), string.size());
}

std::optional<std::int64_t> truncatedValue(const boost::json::value& value) {
  switch (value.kind()) {
    case boost::json::kind::int64:
      return value.get_int64();
    case boost::json::kind::uint64:
      if (value.get_uint64() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return std::nullopt;
      }
      return static_cast<std::int64_t>(value.get_uint64());
    case boost::json::kind::double_:
      return fromDouble(std::trunc(value.get_double()));
    default:
      return std::nullopt;
  }
}

std::optional<std::int64_t> integralValue(const boost::json::value& value) {
  if (value.is_double()) {
    const double d = value.get_double();
    if (std::trunc(d) != d) return std::nullopt;
  }
  return truncatedValue(value);
}

std::optional<std::int64_t> wholeNumber(const boost::json::object& object, std::string_view key) {
  const auto* value = member(object, key);
  if (value == nullptr) return std::nullopt;
  return truncatedValue(*value);
}

bool isPresent(const boost::json::object& object, std::string_view key) {
  return member(object, key) != nullptr;
}

std::optional<double> number(const boost::json::object& object, std::string_view key) {
  const auto* value = member(object, key);
  if (value == nullptr || !value->is_number()) return std::nullopt;
  return value->to_number<double>();
}

std::optional<std::int64_t> integral(const boost::json::object& object, std::string_view key) {
  const auto* value = member(object, key);
  if (value == nullptr) return std::nullopt;
  return integralValue(*value);
}

std::optional<bool> boolean(const boost::json::object& object, std::string_view key) {
  const auto* value = member(object, key);
  if (value == nullptr || !value->is_bool()) return std::nullopt;
  return value->get_bool();
}

}  // namespace field
