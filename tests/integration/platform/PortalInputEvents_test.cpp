#include "platform/linux/PortalAccessibility.h"
#include "platform/linux/PortalInputEvents.h"

#include "support/LogCapture.h"
#include "support/qt/QtWait.h"

#include <QDBusConnection>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Input = platform::InputEvents;

// Keysyms as the X11 headers define them, written out so that this test needs no Xlib.
constexpr int keyReturn = 0xff0d;
constexpr int keyRight = 0xff53;
constexpr int keyShiftL = 0xffe1;
constexpr int keyControlL = 0xffe3;
constexpr int keyAudioPlay = 0x1008ff14;

const std::string unavailable = "Remote input unavailable: ";

// A dbus-daemon of the test's own and, on it, the stand-in portal of tests/support/portal, whose
// recorded calls the test reads.
class StandInPortal {
 public:
  explicit StandInPortal(QStringList portalArguments, bool startPortal = true) {
    bus_.setProgram(QStringLiteral("dbus-daemon"));
    bus_.setArguments({QStringLiteral("--config-file=" TESSARO_TEST_BUS_CONFIG), QStringLiteral("--nofork"),
                       QStringLiteral("--print-address=1")});
    bus_.start();
    if (bus_.waitForStarted() && bus_.waitForReadyRead(10000)) address_ = QString::fromUtf8(bus_.readLine()).trimmed();
    if (startPortal) start(std::move(portalArguments));
  }
  ~StandInPortal() {
    if (portal_.state() != QProcess::NotRunning) {
      portal_.closeWriteChannel();
      if (!portal_.waitForFinished(5000)) portal_.kill();
      portal_.waitForFinished();
    }
    QDBusConnection::disconnectFromBus(connectionName());
    bus_.kill();
    bus_.waitForFinished();
  }

  void start(QStringList arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
    portal_.setProcessEnvironment(environment);
    portal_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    portal_.setProgram(QStringLiteral("/usr/bin/python3"));
    portal_.setArguments(QStringList{qEnvironmentVariable("TESSARO_SOURCE_DIR") +
                                     QStringLiteral("/tests/support/portal/remote_desktop_portal.py")} +
                         arguments);
    portal_.start();
    ready_ = processEventsUntil([&] { return readLines(), ready_; });
  }

  bool ready() const { return ready_; }
  QString connectionName() const { return QStringLiteral("portal-test-") + address_; }
  QDBusConnection connection() const { return QDBusConnection::connectToBus(address_, connectionName()); }

  void closeSessions() {
    portal_.write("close\n");
    processEventsUntil([&] { return readLines(), closedAll_; });
  }

  // Every call recorded so far, once `count` have come (or the wait has timed out).
  std::vector<QJsonObject> callsOnceThere(std::size_t count) {
    processEventsUntil([&] { return readLines(), calls_.size() >= count; });
    return calls_;
  }
  // The Notify calls of that list, as "Name arg arg".
  static std::vector<std::string> notifications(const std::vector<QJsonObject>& calls) {
    std::vector<std::string> result;
    for (const QJsonObject& call : calls) {
      const QString name = call.value(QStringLiteral("call")).toString();
      if (!name.startsWith(QStringLiteral("Notify"))) continue;
      QString line = name;
      for (const auto value : call.value(QStringLiteral("args")).toArray()) {
        line += QLatin1Char(' ') + (value.isDouble() && value.toDouble() != static_cast<int>(value.toDouble())
                                        ? QString::number(value.toDouble())
                                        : QString::number(value.toVariant().toLongLong(), 16));
      }
      result.push_back(line.toStdString());
    }
    return result;
  }
  static std::vector<std::string> namesOf(const std::vector<QJsonObject>& calls) {
    std::vector<std::string> names;
    for (const QJsonObject& call : calls) names.push_back(call.value(QStringLiteral("call")).toString().toStdString());
    return names;
  }

 private:
  void readLines() {
    while (portal_.canReadLine()) {
      const QByteArray line = portal_.readLine().trimmed();
      if (line == "ready") {
        ready_ = true;
        continue;
      }
      const QJsonObject call = QJsonDocument::fromJson(line).object();
      if (call.value(QStringLiteral("call")).toString() == QStringLiteral("closed-all")) {
        closedAll_ = true;
      } else {
        calls_.push_back(call);
      }
    }
  }

  QProcess bus_;
  QProcess portal_;
  QString address_;
  bool ready_ = false;
  bool closedAll_ = false;
  std::vector<QJsonObject> calls_;
};

std::string press(int keysym) { return "NotifyKeyboardKeysym " + QString::number(keysym, 16).toStdString() + " 1"; }
std::string release(int keysym) { return "NotifyKeyboardKeysym " + QString::number(keysym, 16).toStdString() + " 0"; }
std::vector<std::string> tap(int keysym) { return {press(keysym), release(keysym)}; }
std::vector<std::string> taps(std::initializer_list<int> keysyms) {
  std::vector<std::string> result;
  for (const int keysym : keysyms) {
    for (auto& step : tap(keysym)) result.push_back(step);
  }
  return result;
}
void append(std::vector<std::string>& to, const std::vector<std::string>& more) { to.insert(to.end(), more.begin(), more.end()); }

TEST(PortalInputEvents, StartsOneSessionWithKeyboardAndPointerAndDeliversEveryKindOfInputInOrder) {
  StandInPortal portal({});
  ASSERT_TRUE(portal.ready());
  LogCapture log;
  platform::PortalInputEvents input(portal.connection());

  // All before the session has started: they wait for it, in order.
  input.typeText("Hi é\xe4\xb8\xad\r\n");  // ASCII, accented, CJK and a line break typed once
  input.keyPress(Input::keyRight, Input::flagControl | Input::flagShift);
  input.moveBy(1.5, -0.25);
  input.click(Input::MouseButton::left);
  input.click(Input::MouseButton::right);
  input.mediaKey(Input::mediaPlay);

  std::vector<std::string> expected = taps({'H', 'i', ' ', 0xe9, 0x1000000 + 0x4e2d, keyReturn});
  append(expected, {press(keyControlL), press(keyShiftL), press(keyRight), release(keyRight), release(keyShiftL),
                    release(keyControlL)});
  append(expected, {"NotifyPointerMotion 1.5 -0.25", "NotifyPointerButton 110 1", "NotifyPointerButton 110 0",
                    "NotifyPointerButton 111 1", "NotifyPointerButton 111 0"});
  append(expected, tap(keyAudioPlay));

  const auto calls = portal.callsOnceThere(3 + expected.size());
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(StandInPortal::namesOf({calls.begin(), calls.begin() + 3}),
            (std::vector<std::string>{"CreateSession", "SelectDevices", "Start"}));
  const QJsonObject select = calls[1].value(QStringLiteral("options")).toObject();
  EXPECT_EQ(select.value(QStringLiteral("types")).toInt(), 3);
  EXPECT_FALSE(select.contains(QStringLiteral("persist_mode")));  // version 1 has none
  const QString session = calls[1].value(QStringLiteral("session")).toString();
  EXPECT_FALSE(session.isEmpty());
  for (auto it = calls.begin() + 1; it != calls.end(); ++it) EXPECT_EQ(it->value(QStringLiteral("session")).toString(), session);
  EXPECT_EQ(StandInPortal::notifications(calls), expected);
  EXPECT_TRUE(log.linesStartingWith(unavailable).empty());
}

TEST(PortalInputEvents, StartsASessionAgainAfterTheDesktopClosedIt) {
  for (const int version : {1, 2}) {
    SCOPED_TRACE("portal version " + std::to_string(version));
    StandInPortal portal({QStringLiteral("--version"), QString::number(version)});
    ASSERT_TRUE(portal.ready());
    platform::PortalInputEvents input(portal.connection());

    LogCapture log;
    input.typeText("a");
    ASSERT_EQ(portal.callsOnceThere(5).size(), 5u);
    portal.closeSessions();
    // Whether or not Closed has reached the input's thread yet, "b" arrives on a new session.
    input.typeText("b");
    const auto calls = portal.callsOnceThere(11);
    EXPECT_EQ(StandInPortal::namesOf(calls),
              (std::vector<std::string>{"CreateSession", "SelectDevices", "Start", "NotifyKeyboardKeysym",
                                        "NotifyKeyboardKeysym", "Closed", "CreateSession", "SelectDevices", "Start",
                                        "NotifyKeyboardKeysym", "NotifyKeyboardKeysym"}));
    ASSERT_EQ(calls.size(), 11u);
    EXPECT_NE(calls[7].value(QStringLiteral("session")), calls[1].value(QStringLiteral("session")));
    EXPECT_EQ(StandInPortal::notifications({calls.begin() + 9, calls.end()}), tap('b'));
    EXPECT_TRUE(log.linesStartingWith(unavailable).empty());
    // From version 2 on the permission lasts the run: the new session brings the first one's token.
    const QJsonObject again = calls[7].value(QStringLiteral("options")).toObject();
    if (version >= 2) {
      EXPECT_EQ(calls[1].value(QStringLiteral("options")).toObject().value(QStringLiteral("persist_mode")).toInt(), 1);
      EXPECT_TRUE(again.value(QStringLiteral("restore_token")).toString().startsWith(QStringLiteral("restore-")));
    } else {
      EXPECT_FALSE(again.contains(QStringLiteral("restore_token")));
    }
  }
}

TEST(PortalInputEvents, WithoutAPortalEachInputSaysOnceThatItIsUnavailableAndTrustReadsFalse) {
  StandInPortal portal({}, false);
  LogCapture log;
  platform::PortalInputEvents input(portal.connection());
  const platform::PortalAccessibility accessibility(portal.connection(), [&input] { return input.declined(); });
  EXPECT_FALSE(accessibility.isTrusted());

  input.typeText("hello");
  input.click(Input::MouseButton::left);
  ASSERT_TRUE(processEventsUntil([&] { return log.linesStartingWith(unavailable).size() >= 2; }));
  for (const auto& line : log.linesStartingWith(unavailable)) {
    EXPECT_EQ(line, unavailable + "no desktop portal (org.freedesktop.portal.Desktop) on the session bus");
  }

  // Once a portal answers, input goes through it and trust reads true.
  portal.start({});
  ASSERT_TRUE(portal.ready());
  EXPECT_TRUE(accessibility.isTrusted());
  input.typeText("x");
  EXPECT_EQ(StandInPortal::notifications(portal.callsOnceThere(5)), tap('x'));
  EXPECT_EQ(log.linesStartingWith(unavailable).size(), 2u);
}

TEST(PortalInputEvents, AUserWhoDeclinesIsNotAskedAgainAndEveryInputSaysSo) {
  StandInPortal portal({QStringLiteral("--decline")});
  ASSERT_TRUE(portal.ready());
  LogCapture log;
  platform::PortalInputEvents input(portal.connection());
  const platform::PortalAccessibility accessibility(portal.connection(), [&input] { return input.declined(); });
  EXPECT_TRUE(accessibility.isTrusted());

  input.typeText("one");
  input.typeText("two");
  ASSERT_TRUE(processEventsUntil([&] { return log.linesStartingWith(unavailable).size() >= 2; }));
  input.moveBy(3, 4);
  ASSERT_TRUE(processEventsUntil([&] { return log.linesStartingWith(unavailable).size() >= 3; }));
  EXPECT_EQ(log.linesStartingWith(unavailable)[0], unavailable + "the user declined remote control of this desktop");
  EXPECT_FALSE(accessibility.isTrusted());

  const auto calls = portal.callsOnceThere(4);
  EXPECT_EQ(StandInPortal::namesOf(calls),
            (std::vector<std::string>{"CreateSession", "SelectDevices", "Start", "Session.Close"}));
  EXPECT_TRUE(StandInPortal::notifications(calls).empty());
}

}  // namespace
