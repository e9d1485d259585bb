#include "platform/linux/NotificationCapabilityProbe.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>

#include <memory>

namespace platform {

NotificationCapabilityProbe dbusNotificationCapabilityProbe(QDBusConnection connection,
                                                            std::chrono::milliseconds timeout) {
  return [connection, timeout](std::function<void(bool)> done) {
    if (!connection.isConnected()) {
      done(false);
      return;
    }
    const QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("GetCapabilities"));
    const QDBusPendingCall call = connection.asyncCall(message, static_cast<int>(timeout.count()));
    auto* watcher = new QDBusPendingCallWatcher(call);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [done = std::move(done)](QDBusPendingCallWatcher* finished) {
                       const QDBusPendingReply<QStringList> reply = *finished;
                       finished->deleteLater();
                       done(!reply.isError() && reply.value().contains(QStringLiteral("actions")));
                     });
  };
}

}  // namespace platform
