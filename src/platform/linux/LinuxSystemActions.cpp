#include "platform/linux/LinuxSystemActions.h"

#include "platform/linux/FreedesktopTrash.h"
#include "platform/Log.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QMetaObject>
#include <QThreadPool>
#include <QUrl>

#include <cstdlib>

namespace platform {

LinuxSystemActions::LinuxSystemActions(QDBusConnection systemBus, QDBusConnection sessionBus)
    : systemBus_(std::move(systemBus)), sessionBus_(std::move(sessionBus)) {}

std::filesystem::path LinuxSystemActions::homeTrash() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome != nullptr && dataHome[0] == '/') return std::filesystem::path(dataHome) / "Trash";
  return std::filesystem::path(QDir::homePath().toStdString()) / ".local/share/Trash";
}

void LinuxSystemActions::emptyTrash(Completion done) {
  // A large trash takes a while to delete: off the main thread, with the answer posted back.
  QThreadPool::globalInstance()->start([trash = homeTrash(), done = std::move(done)]() mutable {
    TrashEmptied emptied = emptyEveryTrash(trash);
    if (emptied.serviceProblem) {
      log("[SystemActions] No trash service (gvfs) answers (" + logText(*emptied.serviceProblem) +
          "): emptying only the home trash " + logText(trash.string()));
    }
    std::optional<std::string> failure = std::move(emptied.failure);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [done = std::move(done), failure = std::move(failure)] { done(failure); }, Qt::QueuedConnection);
  });
}

void LinuxSystemActions::openUrl(const std::string& url, Completion done) {
  // Only web addresses: a file: URL or a .desktop file handed to the desktop's opener could start
  // a program of the phone's choosing.
  const QUrl parsed(QString::fromStdString(url));
  const QString scheme = parsed.scheme();  // QUrl keeps schemes in lower case
  if (!parsed.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
      parsed.host().isEmpty()) {
    done("Refused to open an address that is not an http or https URL");
    return;
  }
  if (!QDesktopServices::openUrl(parsed)) {
    done("No program could open the address");
    return;
  }
  done(std::nullopt);
}

}  // namespace platform
