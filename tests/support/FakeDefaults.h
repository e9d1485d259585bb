#pragma once

#include "platform/Defaults.h"

#include <map>
#include <mutex>
#include <variant>

// Settings in memory. Change callbacks run at once, on the writing thread.
class FakeDefaults final : public platform::Defaults {
 public:
  std::optional<std::int64_t> integer(const std::string& key) const override;
  bool setInteger(const std::string& key, std::int64_t value) override;
  std::vector<std::string> stringList(const std::string& key) const override;
  bool setStringList(const std::string& key, const std::vector<std::string>& values) override;
  ObserverId observe(const std::string& key, std::function<void()> onChange) override;
  void removeObserver(ObserverId id) override;

  // A value that is no number, as a user may write into the settings file.
  void setText(const std::string& key, const std::string& text);
  void remove(const std::string& key);

 private:
  using Value = std::variant<std::int64_t, std::string, std::vector<std::string>>;
  void changed(const std::string& key);

  mutable std::mutex mutex_;
  std::map<std::string, Value> values_;
  std::map<ObserverId, std::pair<std::string, std::function<void()>>> observers_;
  ObserverId nextId_ = 1;
};
