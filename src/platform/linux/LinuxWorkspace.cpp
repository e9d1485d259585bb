#include "platform/linux/LinuxWorkspace.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QProcess>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

namespace platform {

bool LinuxWorkspace::openUrl(const std::string& url) {
  return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

void LinuxWorkspace::revealFile(const std::filesystem::path& file) {
  const QUrl fileUrl = QUrl::fromLocalFile(QString::fromStdString(file.string()));
  const QUrl folderUrl = QUrl::fromLocalFile(QString::fromStdString(file.parent_path().string()));
  // https://www.freedesktop.org/wiki/Specifications/file-manager-interface/
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
  call << QStringList{fileUrl.toString()} << QString();
  auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call));
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                   [folderUrl](QDBusPendingCallWatcher* finished) {
                     if (finished->isError()) QDesktopServices::openUrl(folderUrl);
                     finished->deleteLater();
                   });
}

std::vector<std::string> LinuxWorkspace::notificationSettingsCommand(const std::string& currentDesktop) {
  std::stringstream names(currentDesktop);
  std::string name;
  while (std::getline(names, name, ':')) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (name == "GNOME" || name == "UNITY") return {"gnome-control-center", "notifications"};
    if (name == "KDE") return {"systemsettings", "kcm_notifications"};
  }
  return {};
}

bool LinuxWorkspace::openNotificationSettings() {
  const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
  const auto command = notificationSettingsCommand(desktop != nullptr ? desktop : "");
  if (command.empty()) return false;
  QStringList arguments;
  for (std::size_t i = 1; i < command.size(); ++i) arguments << QString::fromStdString(command[i]);
  return QProcess::startDetached(QString::fromStdString(command.front()), arguments);
}

void LinuxWorkspace::setActivationPolicy(ActivationPolicy policy) { policy_ = policy; }

Workspace::ActivationPolicy LinuxWorkspace::activationPolicy() const { return policy_; }

}  // namespace platform
