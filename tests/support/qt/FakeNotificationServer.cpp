#include "support/qt/FakeNotificationServer.h"

#include <QDBusConnectionInterface>
#include <QUuid>

namespace {

const QString serviceName = QStringLiteral("org.freedesktop.Notifications");
const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");

QString freshConnectionName() {
  return QStringLiteral("fake-notification-server-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

}  // namespace

FakeNotificationServer::FakeNotificationServer(QStringList capabilities)
    : capabilities_(std::move(capabilities)),
      connectionName_(freshConnectionName()),
      connection_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName_)) {
  if (!connection_.isConnected()) return;
  if (!connection_.registerObject(objectPath, this,
                                  QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals)) {
    return;
  }
  registered_ = connection_.registerService(serviceName);
}

FakeNotificationServer::~FakeNotificationServer() { stop(); }

void FakeNotificationServer::stop() {
  if (connection_.isConnected()) {
    connection_.unregisterService(serviceName);
    connection_.unregisterObject(objectPath);
  }
  QDBusConnection::disconnectFromBus(connectionName_);
  registered_ = false;
}

uint FakeNotificationServer::Notify(const QString& appName, uint replacesId, const QString& appIcon,
                                    const QString& summary, const QString& body, const QStringList& actions,
                                    const QVariantMap& hints, int expireTimeout) {
  const uint id = replacesId != 0 ? replacesId : nextId_++;
  notifications_.push_back({appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout, id});
  if (!failNotifyWith.isEmpty()) {
    sendErrorReply(QDBusError::Failed, failNotifyWith);
    return 0;
  }
  if (holdAnswers) {
    setDelayedReply(true);
    held_.emplace_back(message(), id);
    return 0;
  }
  return id;
}

void FakeNotificationServer::releaseHeld() {
  auto held = std::move(held_);
  held_.clear();
  for (const auto& [call, id] : held) connection_.send(call.createReply(QVariant::fromValue(id)));
}

void FakeNotificationServer::CloseNotification(uint id) {
  closed_.push_back(id);
  Q_EMIT NotificationClosed(id, 3);
}

QStringList FakeNotificationServer::GetCapabilities() { return capabilities_; }

QString FakeNotificationServer::GetServerInformation(QString& vendor, QString& version, QString& specVersion) {
  vendor = QStringLiteral("Tessaro tests");
  version = QStringLiteral("1");
  specVersion = QStringLiteral("1.2");
  return QStringLiteral("fake-notification-server");
}
