#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The user's settings by key. Reads and writes are safe from any thread; change callbacks run on the
// main thread after a write through this service. A write answers whether the value was stored for
// later starts; one that was not still holds for this run.
class Defaults {
 public:
  virtual ~Defaults() = default;

  // Absent when the key is missing or holds no number.
  virtual std::optional<std::int64_t> integer(const std::string& key) const = 0;
  virtual bool setInteger(const std::string& key, std::int64_t value) = 0;

  // Empty when the key is missing.
  virtual std::vector<std::string> stringList(const std::string& key) const = 0;
  virtual bool setStringList(const std::string& key, const std::vector<std::string>& values) = 0;

  using ObserverId = std::uint64_t;
  virtual ObserverId observe(const std::string& key, std::function<void()> onChange) = 0;
  virtual void removeObserver(ObserverId id) = 0;
};

}  // namespace platform
