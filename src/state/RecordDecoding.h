#pragma once

#include <boost/json/object.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The rules that every record decode shares: a key that is absent or null has no value; a key of
// another JSON kind than the field's fails the whole record.
namespace decoding {

template <class T>
struct Read {
  bool failed = false;
  std::optional<T> value;
};

Read<std::string> string(const boost::json::object& object, std::string_view key);
Read<double> floating(const boost::json::object& object, std::string_view key);
Read<std::int64_t> integer(const boost::json::object& object, std::string_view key);

}  // namespace decoding
