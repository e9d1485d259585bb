#include "app/instance/CommandLine.h"
#include "support/qt/QtWait.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;

const QString instanceName = QStringLiteral("org.tessaro.Tessaro");

// The real program on a session bus of its own, so that an instance it might claim is seen and no
// parallel test shares the bus name.
class CommandLineProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    daemon.start(QStringLiteral("dbus-daemon"),
                 {QStringLiteral("--config-file=" TESSARO_TEST_BUS_CONFIG), QStringLiteral("--nofork"),
                  QStringLiteral("--print-address")});
    ASSERT_TRUE(daemon.waitForStarted(5000));
    ASSERT_TRUE(processEventsUntil([&] { return daemon.canReadLine(); }));
    address = QString::fromUtf8(daemon.readLine()).trimmed();
    bus = QDBusConnection::connectToBus(address, busName);
    ASSERT_TRUE(bus.isConnected());
  }

  void TearDown() override {
    QDBusConnection::disconnectFromBus(busName);
    daemon.kill();
    daemon.waitForFinished();
  }

  struct Ended {
    bool exited = false;
    int status = -1;
    QString out;
    QString err;
  };

  // Runs tessaro with `arguments`; a start that does not end within the wait counts as not exited.
  Ended run(const QStringList& arguments) {
    QProcess tessaro;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    tessaro.setProcessEnvironment(environment);
    tessaro.setWorkingDirectory(folder.path());
    tessaro.start(QStringLiteral(TESSARO_BINARY), arguments);
    Ended ended;
    ended.exited = tessaro.waitForStarted(5000) &&
                   processEventsUntil([&] { return tessaro.state() == QProcess::NotRunning; }, 20s);
    if (!ended.exited) {
      tessaro.kill();
      tessaro.waitForFinished();
      return ended;
    }
    ended.status = tessaro.exitStatus() == QProcess::NormalExit ? tessaro.exitCode() : -1;
    ended.out = QString::fromUtf8(tessaro.readAllStandardOutput());
    ended.err = QString::fromUtf8(tessaro.readAllStandardError());
    return ended;
  }

  QTemporaryDir folder;
  QProcess daemon;
  QString address;
  const QString busName = QStringLiteral("command-line-test");
  QDBusConnection bus{QString()};
};

TEST_F(CommandLineProcess, PrintsAndExitsWithoutStartingTessaro) {
  const QString usage = QString::fromUtf8(CommandLine::usage());
  const struct {
    QStringList arguments;
    int status;
    QString out;
    QString err;
  } cases[] = {
      {{QStringLiteral("--version")}, 0, QStringLiteral("tessaro 1.0 (1)\n"), QString()},
      {{QStringLiteral("--help")}, 0, usage, QString()},
      {{QStringLiteral("--verison")}, 2, QString(), QStringLiteral("tessaro: unknown option: --verison\n") + usage},
      {{QStringLiteral("--send")}, 2, QString(), QStringLiteral("tessaro: --send needs at least one file\n") + usage},
      {{QStringLiteral("photo.jpg")}, 2, QString(), QStringLiteral("tessaro: unexpected argument: photo.jpg\n") + usage},
  };
  for (const auto& c : cases) {
    const std::string line = c.arguments.join(QLatin1Char(' ')).toStdString();
    const Ended ended = run(c.arguments);
    ASSERT_TRUE(ended.exited) << line << ": still running, so it started Tessaro";
    EXPECT_EQ(ended.status, c.status) << line;
    EXPECT_EQ(ended.out.toStdString(), c.out.toStdString()) << line;
    EXPECT_EQ(ended.err.toStdString(), c.err.toStdString()) << line;
    EXPECT_FALSE(bus.interface()->isServiceRegistered(instanceName).value()) << line;
  }
}

TEST_F(CommandLineProcess, AnotherProgramHoldingTheInstanceNameIsNamed) {
  ASSERT_EQ(bus.interface()->registerService(instanceName).value(), QDBusConnectionInterface::ServiceRegistered);
  const Ended ended = run({});
  ASSERT_TRUE(ended.exited);
  EXPECT_EQ(ended.status, 1);
  // Qt may warn before it (a missing runtime folder, for one).
  EXPECT_TRUE(ended.err.endsWith(
      QStringLiteral("tessaro: another program holds the name org.tessaro.Tessaro on the session bus\n")))
      << ended.err.toStdString();
}

}  // namespace
