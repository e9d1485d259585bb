#pragma once

#include "platform/Defaults.h"

#include <QObject>
#include <QSettings>

#include <map>
#include <memory>
#include <mutex>

namespace platform {

// ~/.config/Tessaro/Tessaro.conf (under $XDG_CONFIG_HOME when set).
class QSettingsDefaults final : public Defaults {
 public:
  QSettingsDefaults();
  ~QSettingsDefaults() override;

  std::optional<std::int64_t> integer(const std::string& key) const override;
  void setInteger(const std::string& key, std::int64_t value) override;
  std::vector<std::string> stringList(const std::string& key) const override;
  void setStringList(const std::string& key, const std::vector<std::string>& values) override;
  ObserverId observe(const std::string& key, std::function<void()> onChange) override;
  void removeObserver(ObserverId id) override;

 private:
  void changed(const std::string& key);

  mutable std::mutex mutex_;
  std::unique_ptr<QSettings> settings_;
  // Receives the queued change callbacks on the main thread; those still queued when this service
  // goes are dropped with it instead of reaching a destroyed object.
  std::unique_ptr<QObject> mainThreadContext_;
  std::map<ObserverId, std::pair<std::string, std::function<void()>>> observers_;
  ObserverId nextId_ = 1;
};

}  // namespace platform
