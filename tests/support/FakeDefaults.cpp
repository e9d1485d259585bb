#include "support/FakeDefaults.h"

std::optional<std::int64_t> FakeDefaults::integer(const std::string& key) const {
  std::lock_guard lock(mutex_);
  const auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  if (const auto* number = std::get_if<std::int64_t>(&found->second)) return *number;
  return std::nullopt;
}

bool FakeDefaults::setInteger(const std::string& key, std::int64_t value) {
  {
    std::lock_guard lock(mutex_);
    values_[key] = value;
  }
  changed(key);
  return true;
}

std::vector<std::string> FakeDefaults::stringList(const std::string& key) const {
  std::lock_guard lock(mutex_);
  const auto found = values_.find(key);
  if (found == values_.end()) return {};
  if (const auto* list = std::get_if<std::vector<std::string>>(&found->second)) return *list;
  return {};
}

bool FakeDefaults::setStringList(const std::string& key, const std::vector<std::string>& values) {
  {
    std::lock_guard lock(mutex_);
    values_[key] = values;
  }
  changed(key);
  return true;
}

platform::Defaults::ObserverId FakeDefaults::observe(const std::string& key,
                                                     std::function<void()> onChange) {
  std::lock_guard lock(mutex_);
  const ObserverId id = nextId_++;
  observers_.emplace(id, std::make_pair(key, std::move(onChange)));
  return id;
}

void FakeDefaults::removeObserver(ObserverId id) {
  std::lock_guard lock(mutex_);
  observers_.erase(id);
}

void FakeDefaults::setText(const std::string& key, const std::string& text) {
  {
    std::lock_guard lock(mutex_);
    values_[key] = text;
  }
  changed(key);
}

void FakeDefaults::remove(const std::string& key) {
  {
    std::lock_guard lock(mutex_);
    values_.erase(key);
  }
  changed(key);
}

void FakeDefaults::changed(const std::string& key) {
  std::vector<std::function<void()>> callbacks;
  {
    std::lock_guard lock(mutex_);
    for (const auto& [id, observer] : observers_) {
      if (observer.first == key) callbacks.push_back(observer.second);
    }
  }
  for (const auto& callback : callbacks) callback();
}
