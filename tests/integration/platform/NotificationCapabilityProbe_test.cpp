#include "platform/linux/NotificationCapabilityProbe.h"

#include "support/qt/QtWait.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace std::chrono_literals;

// Answers GetCapabilities as a notification server would, or never when `silent`.
class CapabilityServer : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

 public:
  QStringList capabilities;
  bool silent = false;

 public Q_SLOTS:
  QStringList GetCapabilities() {
    if (silent) setDelayedReply(true);  // and never send it
    return capabilities;
  }
};

// A bus of this test's own, so that a notification server that another test puts on the shared
// session bus cannot change what these tests see.
class NotificationCapabilityProbeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    daemon.start(QStringLiteral("dbus-daemon"),
                 {QStringLiteral("--config-file=" TESSARO_TEST_BUS_CONFIG), QStringLiteral("--nofork"),
                  QStringLiteral("--print-address")});
    ASSERT_TRUE(daemon.waitForStarted(5000));
    ASSERT_TRUE(processEventsUntil([&] { return daemon.canReadLine(); }, 10s));
    const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
    const QString suffix = QString::number(reinterpret_cast<quintptr>(this));
    clientName = QStringLiteral("probe-client-") + suffix;
    serverName = QStringLiteral("probe-server-") + suffix;
    client = QDBusConnection::connectToBus(address, clientName);
    ASSERT_TRUE(client.isConnected()) << client.lastError().message().toStdString();
    server = QDBusConnection::connectToBus(address, serverName);
    ASSERT_TRUE(server.isConnected());
  }

  void TearDown() override {
    QDBusConnection::disconnectFromBus(clientName);
    QDBusConnection::disconnectFromBus(serverName);
    daemon.terminate();
    daemon.waitForFinished(5000);
  }

  void runServer(QStringList capabilities, bool silent = false) {
    fake.capabilities = std::move(capabilities);
    fake.silent = silent;
    ASSERT_TRUE(server.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &fake,
                                      QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(server.registerService(QStringLiteral("org.freedesktop.Notifications")));
  }

  std::optional<bool> probe(std::chrono::milliseconds timeout = 3s) {
    std::optional<bool> answer;
    int calls = 0;
    platform::dbusNotificationCapabilityProbe(client, timeout)([&](bool actions) {
      answer = actions;
      ++calls;
    });
    processEventsUntil([&] { return answer.has_value(); }, 10s);
    EXPECT_LE(calls, 1);
    return answer;
  }

  QProcess daemon;
  QString clientName;
  QString serverName;
  QDBusConnection client{QString()};
  QDBusConnection server{QString()};
  CapabilityServer fake;
};

TEST_F(NotificationCapabilityProbeTest, NoServerOnTheBusMeansNoActions) { EXPECT_EQ(probe(), false); }

TEST_F(NotificationCapabilityProbeTest, AServerWithActionsSaysYes) {
  runServer({QStringLiteral("body"), QStringLiteral("actions"), QStringLiteral("persistence")});
  EXPECT_EQ(probe(), true);
}

TEST_F(NotificationCapabilityProbeTest, AServerWithoutActionsSaysNo) {
  runServer({QStringLiteral("body"), QStringLiteral("body-markup"), QStringLiteral("action-icons")});
  EXPECT_EQ(probe(), false);
}

TEST_F(NotificationCapabilityProbeTest, AServerThatNeverAnswersTimesOutAsNo) {
  runServer({QStringLiteral("actions")}, true);
  EXPECT_EQ(probe(200ms), false);
}

TEST(NotificationCapabilityProbe, NoBusAtAllAnswersAtOnce) {
  std::optional<bool> answer;
  platform::dbusNotificationCapabilityProbe(QDBusConnection(QStringLiteral("never-connected")))(
      [&](bool actions) { answer = actions; });
  EXPECT_EQ(answer, false);
}

}  // namespace

#include "NotificationCapabilityProbe_test.moc"
