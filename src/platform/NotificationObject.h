#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

// Readings of an in-process notification's object. Posters put a plain value in the std::any; a
// reading that does not match the object's type gives nothing, never an error.
struct NotificationObject {
  // Any built-in integer type that fits in 64 bits signed.
  static std::optional<std::int64_t> integer(const std::any& object);
  // A std::string or a C string.
  static std::optional<std::string> text(const std::any& object);
  static std::optional<std::map<std::string, std::string>> textDictionary(const std::any& object);
};
