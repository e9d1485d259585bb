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

InstanceClient::Answer answerOf(const QDBusMessage& reply) {
  if (reply.type() == QDBusMessage::ReplyMessage) return InstanceClient::Answer::answered;
  // The bus itself answers NoReply or ServiceUnknown (the owner went away); an owner that answers
  // that it has no such object, interface or method is not Tessaro.
  static const QStringList foreign{QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"),
                                   QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"),
                                   QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod")};
  if (reply.type() == QDBusMessage::ErrorMessage && foreign.contains(reply.errorName())) {
    return InstanceClient::Answer::foreignOwner;
  }
  return InstanceClient::Answer::none;
}

}  // namespace

bool InstanceClient::isRunning() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || bus.interface() == nullptr) return false;
  return bus.interface()->isServiceRegistered(QString::fromUtf8(InstanceService::busName)).value();
}

InstanceClient::Answer InstanceClient::reopen(const QString& activationToken) {
  return answerOf(call(QStringLiteral("Reopen"), {activationToken}));
}

InstanceClient::Answer InstanceClient::sendToPhone(const QStringList& files, const QString& text) {
  return answerOf(call(QStringLiteral("SendToPhone"), {files, text}));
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
