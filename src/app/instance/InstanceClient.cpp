#include "app/instance/InstanceClient.h"

#include "app/instance/InstanceService.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QVariantList>

namespace {

constexpr int callTimeoutMs = 10000;

QDBusMessage call(const QString& method, const QVariantList& arguments) {
  QDBusMessage message = QDBusMessage::createMethodCall(
      QString::fromUtf8(InstanceService::busName), QString::fromUtf8(InstanceService::objectPath),
      QString::fromUtf8(InstanceService::interfaceName), method);
  message.setArguments(arguments);
  return QDBusConnection::sessionBus().call(message, QDBus::Block, callTimeoutMs);
}

}  // namespace

bool InstanceClient::isRunning() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || bus.interface() == nullptr) return false;
  return bus.interface()->isServiceRegistered(QString::fromUtf8(InstanceService::busName)).value();
}

bool InstanceClient::reopen(const QString& activationToken) {
  return call(QStringLiteral("Reopen"), {activationToken}).type() == QDBusMessage::ReplyMessage;
}

bool InstanceClient::sendToPhone(const QStringList& files, const QString& text) {
  return call(QStringLiteral("SendToPhone"), {files, text}).type() == QDBusMessage::ReplyMessage;
}

bool InstanceClient::approvePeer(const QString& address) {
  const QDBusMessage reply = call(QStringLiteral("ApprovePeer"), {address});
  return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
         reply.arguments().front().toBool();
}

QString InstanceClient::activationToken() {
  for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
    const QString token = qEnvironmentVariable(name);
    if (!token.isEmpty()) return token;
  }
  return {};
}
