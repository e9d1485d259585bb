#include "platform/linux/QSettingsDefaults.h"

#include "platform/Log.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>
#include <QStandardPaths>
#include <QStringList>

#include <sys/stat.h>

#include <vector>

namespace platform {

namespace {

// Named explicitly: the organisation form of IniFormat would pick "Tessaro.ini".
QString settingsPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/Tessaro/Tessaro.conf");
}

// Absent (the first write creates it) or a regular file, a link to one included. Whatever else stands
// there is refused before QSettings opens it: a FIFO's open blocks until a writer comes.
bool isRegularOrAbsent(const QString& path) {
  struct stat status {};
  if (::stat(QFile::encodeName(path).constData(), &status) != 0) return true;
  return S_ISREG(status.st_mode);
}

}  // namespace

QSettingsDefaults::QSettingsDefaults() : QSettingsDefaults(settingsPath()) {}

QSettingsDefaults::QSettingsDefaults(const QString& path)
    : path_(path), mainThreadContext_(std::make_unique<QObject>()) {
  if (fileUsable()) settings_ = std::make_unique<QSettings>(path_, QSettings::IniFormat);
  if (auto* application = QCoreApplication::instance()) mainThreadContext_->moveToThread(application->thread());
}

QSettingsDefaults::~QSettingsDefaults() = default;

bool QSettingsDefaults::fileUsable() const {
  if (isRegularOrAbsent(path_)) return true;
  if (!refusalLogged_) {
    refusalLogged_ = true;
    log("[Settings] " + logText(QFile::encodeName(path_).toStdString()) +
        " is not a regular file: it is not read or written, and settings last only until Tessaro quits");
  }
  return false;
}

QVariant QSettingsDefaults::read(const std::string& key) const {
  std::lock_guard lock(mutex_);
  if (!settings_) {
    const auto found = memory_.find(key);
    return found == memory_.end() ? QVariant() : found->second;
  }
  // Another process (tessaro --approve) may have written the file.
  if (fileUsable()) settings_->sync();
  return settings_->value(QString::fromStdString(key));
}

bool QSettingsDefaults::write(const std::string& key, const QVariant& value) {
  bool stored = false;
  {
    std::lock_guard lock(mutex_);
    if (!settings_) {
      memory_[key] = value;
    } else {
      if (fileUsable() && !unstored_.empty()) renew();
      settings_->setValue(QString::fromStdString(key), value);
      if (fileUsable()) {
        settings_->sync();
        stored = settings_->status() == QSettings::NoError;
      }
      if (stored) {
        unstored_.clear();
      } else {
        unstored_[key] = value;
        log("[Settings] Could not write " + logText(QFile::encodeName(path_).toStdString()) + ": the setting \"" +
            key + "\" lasts only until Tessaro quits");
      }
    }
  }
  changed(key);
  return stored;
}

// QSettings keeps the first error, of a read or a write, for good: after a failed write the next one
// goes through a fresh object, made then, which shows whether the file takes it now. What was not
// stored goes into it too.
void QSettingsDefaults::renew() {
  settings_ = std::make_unique<QSettings>(path_, QSettings::IniFormat);
  for (const auto& [key, value] : unstored_) settings_->setValue(QString::fromStdString(key), value);
}

std::optional<std::int64_t> QSettingsDefaults::integer(const std::string& key) const {
  const QVariant value = read(key);
  if (!value.isValid()) return std::nullopt;
  bool ok = false;
  const qlonglong number = value.toLongLong(&ok);
  if (!ok) return std::nullopt;
  return static_cast<std::int64_t>(number);
}

bool QSettingsDefaults::setInteger(const std::string& key, std::int64_t value) {
  return write(key, static_cast<qlonglong>(value));
}

std::vector<std::string> QSettingsDefaults::stringList(const std::string& key) const {
  std::vector<std::string> result;
  for (const QString& item : read(key).toStringList()) result.push_back(item.toStdString());
  return result;
}

bool QSettingsDefaults::setStringList(const std::string& key, const std::vector<std::string>& values) {
  QStringList list;
  for (const auto& value : values) list.append(QString::fromStdString(value));
  return write(key, list);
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
