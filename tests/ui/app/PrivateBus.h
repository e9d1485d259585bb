#pragma once

#include <QDBusConnection>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

// A dbus-daemon of this test process's own, so that parallel tests never share a notification server.
class PrivateBus {
 public:
  PrivateBus() {
    daemon_.setProgram(QStringLiteral("dbus-daemon"));
    daemon_.setArguments({QStringLiteral("--config-file=" TESSARO_TEST_BUS_CONFIG), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    daemon_.start();
    if (daemon_.waitForStarted() && daemon_.waitForReadyRead(10000)) {
      address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
  }
  ~PrivateBus() {
    daemon_.kill();
    daemon_.waitForFinished();
  }
  const QString& address() const { return address_; }
  // A new connection of its own each time.
  QDBusConnection connect(const QString& name) const { return QDBusConnection::connectToBus(address_, name); }

 private:
  QProcess daemon_;
  QString address_;
};

// A notification server as desktops run it, answering org.freedesktop.Notifications and emitting its
// signals when the test says so.
class TestNotificationServer final : public QDBusVirtualObject {
 public:
  struct Notification {
    uint id;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
    int expireTimeout;
  };

  TestNotificationServer(QDBusConnection bus, QStringList capabilities)
      : bus_(std::move(bus)), capabilities_(std::move(capabilities)) {
    EXPECT_TRUE(bus_.registerVirtualObject(QStringLiteral("/org/freedesktop/Notifications"), this));
    EXPECT_TRUE(bus_.registerService(QStringLiteral("org.freedesktop.Notifications")));
  }
  ~TestNotificationServer() override {
    bus_.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    bus_.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
  }

  QString introspect(const QString&) const override { return {}; }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    const QString member = message.member();
    const QVariantList in = message.arguments();
    QDBusMessage reply = message.createReply();
    if (member == QStringLiteral("GetCapabilities")) {
      reply << capabilities_;
    } else if (member == QStringLiteral("GetServerInformation")) {
      reply << QStringLiteral("test") << QStringLiteral("tessaro-tests") << QStringLiteral("1") << QStringLiteral("1.2");
    } else if (member == QStringLiteral("Notify") && in.size() == 8) {
      std::lock_guard lock(mutex_);
      const uint replaces = in[1].toUInt();
      const uint id = replaces != 0 ? replaces : nextId_++;
      notifications_.push_back({id, in[3].toString(), in[4].toString(), in[5].toStringList(),
                                qdbus_cast<QVariantMap>(in[6]), in[7].toInt()});
      reply << id;
    } else if (member == QStringLiteral("CloseNotification")) {
    } else {
      reply = message.createErrorReply(QDBusError::UnknownMethod, member);
    }
    connection.send(reply);
    return true;
  }

  std::vector<Notification> notifications() const {
    std::lock_guard lock(mutex_);
    return notifications_;
  }

  void emitSignal(const QString& name, const QVariantList& arguments) {
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                     QStringLiteral("org.freedesktop.Notifications"), name);
    signal.setArguments(arguments);
    bus_.send(signal);
  }

 private:
  QDBusConnection bus_;
  QStringList capabilities_;
  mutable std::mutex mutex_;
  std::vector<Notification> notifications_;
  uint nextId_ = 1;
};
