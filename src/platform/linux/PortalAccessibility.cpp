#include "platform/linux/PortalAccessibility.h"

#include <QDBusMessage>
#include <QDBusVariant>

namespace platform {

namespace {
constexpr uint keyboardAndPointer = 3;
constexpr int probeTimeoutMs = 3000;
}  // namespace

PortalAccessibility::PortalAccessibility(QDBusConnection bus, std::function<bool()> declined)
    : bus_(std::move(bus)), declined_(std::move(declined)) {}

bool PortalAccessibility::isTrusted() const { return !declined_() && portalAnswers(); }

bool PortalAccessibility::portalAnswers() const {
  if (answered_) return true;
  QDBusMessage get = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
      QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
  get << QStringLiteral("org.freedesktop.portal.RemoteDesktop") << QStringLiteral("AvailableDeviceTypes");
  const QDBusMessage reply = bus_.call(get, QDBus::Block, probeTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage) return false;
  const uint types = reply.arguments().value(0).value<QDBusVariant>().variant().toUInt();
  const bool answers = (types & keyboardAndPointer) == keyboardAndPointer;
  if (answers) answered_ = true;
  return answers;
}

}  // namespace platform
