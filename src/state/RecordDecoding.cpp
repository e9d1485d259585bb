#include "state/RecordDecoding.h"

#include "state/FieldReading.h"

namespace decoding {
namespace {

const boost::json::value* valueOf(const boost::json::object& object, std::string_view key) {
  const auto* value = object.if_contains(key);
  return (value == nullptr || value->is_null()) ? nullptr : value;
}

}  // namespace

Read<std::string> string(const boost::json::object& object, std::string_view key) {
  const auto* value = valueOf(object, key);
  if (value == nullptr) return {};
  if (!value->is_string()) return {true, std::nullopt};
  const auto& text = value->get_string();
  return {false, std::string(text.data(), text.size())};
}

Read<double> floating(const boost::json::object& object, std::string_view key) {
  const auto* value = valueOf(object, key);
  if (value == nullptr) return {};
  if (!value->is_number()) return {true, std::nullopt};
  return {false, value->to_number<double>()};
}

Read<std::int64_t> integer(const boost::json::object& object, std::string_view key) {
  const auto* value = valueOf(object, key);
  if (value == nullptr) return {};
  const auto whole = field::integralValue(*value);
  if (!whole) return {true, std::nullopt};
  return {false, whole};
}

}  // namespace decoding
