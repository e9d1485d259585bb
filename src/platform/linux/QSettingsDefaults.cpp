#include "platform/linux/QSettingsDefaults.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QStandardPaths>
#include <QStringList>

#include <vector>

namespace platform {

namespace {

// Named explicitly: the organisation form of IniFormat would pick "Tessaro.ini".
QString settingsPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/Tessaro/Tessaro.conf");
}

}  // namespace

QSettingsDefaults::QSettingsDefaults()
    : settings_(std::make_unique<QSettings>(settingsPath(), QSettings::IniFormat)),
      mainThreadContext_(std::make_unique<QObject>()) {
  if (auto* application = QCoreApplication::instance()) mainThreadContext_->moveToThread(application->thread());
}

QSettingsDefaults::~QSettingsDefaults() = default;

std::optional<std::int64_t> QSettingsDefaults::integer(const std::string& key) const {
  std::lock_guard lock(mutex_);
  settings_->sync();  // another process (tessaro --approve) may have written the file
  const QVariant value = settings_->value(QString::fromStdString(key));
  if (!value.isValid()) return std::nullopt;
  bool ok = false;
  const qlonglong number = value.toLongLong(&ok);
  if (!ok) return std::nullopt;
  return static_cast<std::int64_t>(number);
}

void QSettingsDefaults::setInteger(const std::string& key, std::int64_t value) {
  {
    std::lock_guard lock(mutex_);
    settings_->setValue(QString::fromStdString(key), static_cast<qlonglong>(value));
    settings_->sync();
  }
  changed(key);
}

std::vector<std::string> QSettingsDefaults::stringList(const std::string& key) const {
  std::lock_guard lock(mutex_);
  settings_->sync();
  std::vector<std::string> result;
  for (const QString& item : settings_->value(QString::fromStdString(key)).toStringList()) {
    result.push_back(item.toStdString());
  }
  return result;
}

void QSettingsDefaults::setStringList(const std::string& key, const std::vector<std::string>& values) {
  {
    std::lock_guard lock(mutex_);
    QStringList list;
    for (const auto& value : values) list.append(QString::fromStdString(value));
    settings_->setValue(QString::fromStdString(key), list);
    settings_->sync();
  }
  changed(key);
}

Defaults::ObserverId QSettingsDefaults::observe(const std::string& key, std::function<void()> onChange) {
  std::lock_guard lock(mutex_);
  const ObserverId id = nextId_++;
  observers_.emplace(id, std::make_pair(key, std::move(onChange)));
  return id;
}

void QSettingsDefaults::removeObserver(ObserverId id) {
  std::lock_guard lock(mutex_);
  observers_.erase(id);
}

void QSettingsDefaults::changed(const std::string& key) {
  QMetaObject::invokeMethod(
      mainThreadContext_.get(),
      [this, key] {
        std::vector<std::function<void()>> callbacks;
        {
          std::lock_guard lock(mutex_);
          for (const auto& [id, observer] : observers_) {
            if (observer.first == key) callbacks.push_back(observer.second);
          }
        }
        for (const auto& callback : callbacks) callback();
      },
      Qt::QueuedConnection);
}

}  // namespace platform
