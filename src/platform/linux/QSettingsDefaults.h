#pragma once

#include "platform/Defaults.h"

#include <QObject>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <map>
#include <memory>
#include <mutex>

namespace platform {

// ~/.config/Tessaro/Tessaro.conf (under $XDG_CONFIG_HOME when set). A path that holds anything but a
// regular file (a FIFO, whose open would wait for ever; a folder; a device) is never opened: the
// settings then live in memory for this run, and writes answer that nothing was stored.
class QSettingsDefaults final : public Defaults {
 public:
  QSettingsDefaults();
  // For tests: the settings file at `path`.
  explicit QSettingsDefaults(const QString& path);
  ~QSettingsDefaults() override;

  std::optional<std::int64_t> integer(const std::string& key) const override;
  bool setInteger(const std::string& key, std::int64_t value) override;
  std::vector<std::string> stringList(const std::string& key) const override;
  bool setStringList(const std::string& key, const std::vector<std::string>& values) override;
  ObserverId observe(const std::string& key, std::function<void()> onChange) override;
  void removeObserver(ObserverId id) override;

  const QString& path() const { return path_; }

 private:
  QVariant read(const std::string& key) const;
  bool write(const std::string& key, const QVariant& value);
  void renew();
  // Whether the file may be opened now; logs the first time it may not.
  bool fileUsable() const;
  void changed(const std::string& key);

  mutable std::mutex mutex_;
  QString path_;
  // Absent when the path was unusable at start-up; `memory_` holds the settings then.
  std::unique_ptr<QSettings> settings_;
  std::map<std::string, QVariant> memory_;
  // Written while the file could not take them; held for this run.
  std::map<std::string, QVariant> unstored_;
  mutable bool refusalLogged_ = false;
  // Receives the queued change callbacks on the main thread; those still queued when this service
  // goes are dropped with it instead of reaching a destroyed object.
  std::unique_ptr<QObject> mainThreadContext_;
  std::map<ObserverId, std::pair<std::string, std::function<void()>>> observers_;
  ObserverId nextId_ = 1;
};

}  // namespace platform
