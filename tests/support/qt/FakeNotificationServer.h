#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <vector>

// A notification server of our own, on its own connection to the session bus, that owns the name
// org.freedesktop.Notifications while it exists. It records every call and lets a test emit the signals
// and hold back the answers to Notify. Tests that use it share the bus name: take the ctest
// RESOURCE_LOCK "session-bus-notifications".
class FakeNotificationServer final : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

 public:
  struct Notification {
    QString appName;
    uint replacesId = 0;
    QString appIcon;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
    int expireTimeout = 0;
    uint id = 0;  // the id answered, or to be answered
  };

  explicit FakeNotificationServer(QStringList capabilities);
  ~FakeNotificationServer() override;

  bool isRegistered() const { return registered_; }
  // Gives up the bus name and the connection; the server can no longer be reached.
  void stop();

  const std::vector<Notification>& notifications() const { return notifications_; }
  const std::vector<uint>& closed() const { return closed_; }
  std::size_t heldCount() const { return held_.size(); }

  // While held, Notify calls are recorded but answered only by releaseHeld().
  bool holdAnswers = false;
  void releaseHeld();
  // Notify answers with this D-Bus error while set.
  QString failNotifyWith;

  void emitActionInvoked(uint id, const QString& actionKey) { Q_EMIT ActionInvoked(id, actionKey); }
  void emitNotificationReplied(uint id, const QString& text) { Q_EMIT NotificationReplied(id, text); }
  void emitNotificationClosed(uint id, uint reason) { Q_EMIT NotificationClosed(id, reason); }

 public Q_SLOTS:
  uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
              const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout);
  void CloseNotification(uint id);
  QStringList GetCapabilities();
  QString GetServerInformation(QString& vendor, QString& version, QString& specVersion);

 Q_SIGNALS:
  void NotificationClosed(uint id, uint reason);
  void ActionInvoked(uint id, const QString& actionKey);
  void NotificationReplied(uint id, const QString& text);

 private:
  QStringList capabilities_;
  QString connectionName_;
  QDBusConnection connection_;
  bool registered_ = false;
  std::vector<Notification> notifications_;
  std::vector<uint> closed_;
  std::vector<std::pair<QDBusMessage, uint>> held_;
  uint nextId_ = 1;
};
