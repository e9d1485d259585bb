#include "app/instance/InstanceService.h"

#include "app/instance/PeerAddress.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QMimeData>
#include <QUrl>

InstanceService& InstanceService::shared() {
  static InstanceService* const service = new InstanceService();  // lives as long as the bus name
  return *service;
}

InstanceService::Claim InstanceService::claim() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || bus.interface() == nullptr) return Claim::noBus;
  // The object first, so that no request can reach the name before something answers it.
  if (!bus.registerObject(QString::fromUtf8(objectPath), this, QDBusConnection::ExportScriptableSlots)) {
    return Claim::taken;
  }
  const auto reply = bus.interface()->registerService(QString::fromUtf8(busName),
                                                      QDBusConnectionInterface::DontQueueService,
                                                      QDBusConnectionInterface::DontAllowReplacement);
  if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) return Claim::claimed;
  bus.unregisterObject(QString::fromUtf8(objectPath));
  return reply.isValid() ? Claim::taken : Claim::noBus;
}

void InstanceService::Reopen(const QString& activationToken) {
  if (!activationToken.isEmpty()) {
    // Qt reads these when it activates a window: XDG activation (Wayland) and startup notification (X11).
    qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
    qputenv("DESKTOP_STARTUP_ID", activationToken.toUtf8());
  }
  if (reopen_) reopen_();
}

void InstanceService::SendToPhone(const QStringList& files, const QString& text) {
  if (!provider_) return;
  QMimeData pasteboard;
  QList<QUrl> urls;
  for (const QString& file : files) urls.append(QUrl::fromLocalFile(file));
  if (!urls.isEmpty()) pasteboard.setUrls(urls);
  if (!text.isEmpty()) pasteboard.setText(text);
  provider_(pasteboard);
}

bool InstanceService::ApprovePeer(const QString& address) {
  const auto canonical = canonicalPeerAddress(address.toStdString());
  if (!canonical) return false;
  if (approve_) approve_(*canonical);
  return true;
}
