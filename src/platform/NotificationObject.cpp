#include "platform/NotificationObject.h"

#include <limits>
#include <type_traits>

namespace {

template <class T>
std::optional<std::int64_t> read(const std::any& object) {
  const T* value = std::any_cast<T>(&object);
  if (value == nullptr) return std::nullopt;
  if constexpr (std::is_unsigned_v<T>) {
    if (static_cast<unsigned long long>(*value) >
        static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max())) {
      return std::nullopt;
    }
  }
  return static_cast<std::int64_t>(*value);
}

}  // namespace

std::optional<std::int64_t> NotificationObject::integer(const std::any& object) {
  if (!object.has_value()) return std::nullopt;
  using Reading = std::optional<std::int64_t> (*)(const std::any&);
  static constexpr Reading readings[] = {
      read<long long>,          read<long>,          read<int>,          read<short>,
      read<unsigned long long>, read<unsigned long>, read<unsigned int>, read<unsigned short>};
  for (Reading reading : readings) {
    if (auto value = reading(object)) return value;
  }
  return std::nullopt;
}

std::optional<std::string> NotificationObject::text(const std::any& object) {
  if (const auto* value = std::any_cast<std::string>(&object)) return *value;
  if (const auto* value = std::any_cast<const char*>(&object)) {
    if (*value != nullptr) return std::string(*value);
  }
  return std::nullopt;
}

std::optional<std::map<std::string, std::string>> NotificationObject::textDictionary(const std::any& object) {
  if (const auto* value = std::any_cast<std::map<std::string, std::string>>(&object)) return *value;
  return std::nullopt;
}
