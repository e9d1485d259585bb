#include "platform/linux/FreedesktopNotifications.h"
#include "platform/linux/ReplyWindow.h"
#include "support/qt/FakeNotificationServer.h"
#include "support/qt/QtWait.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QLineEdit>
#include <QPushButton>
#include <QUuid>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <optional>
#include <thread>
#include <vector>

namespace {

using platform::AuthorizationStatus;
using platform::NotificationCategory;
using platform::NotificationContent;
using platform::NotificationResponse;

// Counts every ActionInvoked on the bus, whoever sends it.
class SignalCounter final : public QObject {
  Q_OBJECT
 public:
  int count = 0;
 public Q_SLOTS:
  void onAction(uint, const QString&) { ++count; }
};

const QStringList basicCapabilities{QStringLiteral("actions"), QStringLiteral("body")};

NotificationCategory replyCategory() {
  return {"REPLY_CATEGORY", "REPLY_ACTION", "Reply", "Send", "Type a reply"};
}

NotificationContent content(const std::string& title, const std::string& body) {
  NotificationContent c;
  c.title = title;
  c.body = body;
  return c;
}

class FreedesktopNotificationsTest : public ::testing::Test {
 protected:
  void start(const QStringList& capabilities) {
    server = std::make_unique<FakeNotificationServer>(capabilities);
    ASSERT_TRUE(server->isRegistered());
    centre = std::make_unique<platform::FreedesktopNotifications>();
    centre->setResponseHandler([this](const NotificationResponse& response) { responses.push_back(response); });
  }

  // Adds and waits until the server has answered the Notify.
  std::optional<std::string> addAndWait(const std::string& identifier, const NotificationContent& c) {
    bool done = false;
    std::optional<std::string> error;
    centre->add(identifier, c, [&](std::optional<std::string> e) {
      error = std::move(e);
      done = true;
    });
    EXPECT_TRUE(processEventsUntil([&] { return done; }));
    return error;
  }

  // A call to the server and its answer: everything the centre sent before has reached the server, and
  // everything the server sent before has reached the centre.
  void roundTrip() {
    bool answered = false;
    centre->requestAuthorizationStatus([&](AuthorizationStatus) { answered = true; });
    ASSERT_TRUE(processEventsUntil([&] { return answered; }));
  }

  bool waitForNotifies(std::size_t count) {
    return processEventsUntil([&] { return server->notifications().size() >= count; });
  }

  std::unique_ptr<FakeNotificationServer> server;
  std::unique_ptr<platform::FreedesktopNotifications> centre;
  std::vector<NotificationResponse> responses;
};

TEST_F(FreedesktopNotificationsTest, NotifyCarriesTextsSoundHintsAndEscapedMarkup) {
  start({QStringLiteral("actions"), QStringLiteral("body"), QStringLiteral("body-markup")});
  NotificationContent loud = content("Chat", "a < b & c > d");
  loud.subtitle = "Anna";
  loud.playsSound = true;
  loud.threadIdentifier = "Chat";
  EXPECT_EQ(addAndWait("Chat:Anna:a", loud), std::nullopt);

  NotificationContent quiet = content("Receiving File...", "photo.jpg (0%)");
  quiet.actions = {{"allow", "Allow"}, {"deny", "Deny"}};
  quiet.persistent = true;
  EXPECT_EQ(addAndWait("T-1", quiet), std::nullopt);

  ASSERT_EQ(server->notifications().size(), 2u);
  const auto& first = server->notifications()[0];
  EXPECT_EQ(first.appName, "Tessaro");
  for (const auto& notification : server->notifications()) {
    EXPECT_EQ(notification.appIcon, "tessaro");
    EXPECT_EQ(notification.hints.value("desktop-entry").toString(), "tessaro");
  }
  EXPECT_EQ(first.replacesId, 0u);
  EXPECT_EQ(first.summary, QStringLiteral("Chat — Anna"));
  EXPECT_EQ(first.body, "a &lt; b &amp; c &gt; d");
  EXPECT_EQ(first.hints.value("sound-name").toString(), "message-new-instant");
  EXPECT_FALSE(first.hints.contains("suppress-sound"));
  EXPECT_EQ(first.expireTimeout, -1);
  EXPECT_EQ(first.actions, (QStringList{"default", ""}));

  const auto& second = server->notifications()[1];
  EXPECT_EQ(second.summary, "Receiving File...");
  EXPECT_EQ(second.hints.value("suppress-sound").toBool(), true);
  EXPECT_FALSE(second.hints.contains("sound-name"));
  EXPECT_EQ(second.expireTimeout, 0);
  EXPECT_EQ(second.actions, (QStringList{"default", "", "allow", "Allow", "deny", "Deny"}));
  EXPECT_NE(first.id, second.id);
}

TEST_F(FreedesktopNotificationsTest, BodyIsLeftAloneWithoutMarkupSupport) {
  start(basicCapabilities);
  addAndWait("x", content("T", "1 < 2 & <b>"));
  ASSERT_EQ(server->notifications().size(), 1u);
  EXPECT_EQ(server->notifications()[0].body, "1 < 2 & <b>");
}

TEST_F(FreedesktopNotificationsTest, ANulInTheTextsReachesTheServerAsTheSymbolForNullNotAsTheirEnd) {
  start(basicCapabilities);
  NotificationContent withNul = content(std::string("Ch\0at", 5), std::string("be\0fore", 7));
  withNul.subtitle = std::string("An\0na", 5);
  addAndWait("x", withNul);
  ASSERT_EQ(server->notifications().size(), 1u);
  EXPECT_EQ(server->notifications()[0].summary, QStringLiteral("Ch\u2400at — An\u2400na"));
  EXPECT_EQ(server->notifications()[0].body, QStringLiteral("be\u2400fore"));
}

TEST_F(FreedesktopNotificationsTest, SecondAddWaitsForTheFirstAnswerAndReplacesIt) {
  start(basicCapabilities);
  server->holdAnswers = true;
  // From another thread, as the file sender does, a millisecond apart.
  std::thread caller([this] {
    centre->add("T-1", content("Receiving File...", "a (0%)"), nullptr);
    centre->add("T-1", content("File Received", "a (100%)"), nullptr);
    centre->removeDelivered({"T-1"});
  });
  caller.join();
  ASSERT_TRUE(waitForNotifies(1));
  // The second Notify must not go out before the first has answered with its id.
  roundTrip();
  EXPECT_EQ(server->notifications().size(), 1u);
  server->releaseHeld();
  ASSERT_TRUE(waitForNotifies(2));
  EXPECT_EQ(server->notifications()[1].replacesId, server->notifications()[0].id);
  EXPECT_EQ(server->notifications()[1].summary, "File Received");
  EXPECT_TRUE(server->closed().empty());
  server->releaseHeld();
  ASSERT_TRUE(processEventsUntil([&] { return !server->closed().empty(); }));
  EXPECT_EQ(server->closed(), std::vector<uint>{server->notifications()[0].id});
}

TEST_F(FreedesktopNotificationsTest, CloseAndClosedSignalForgetTheId) {
  start(basicCapabilities);
  addAndWait("a", content("A", "one"));
  addAndWait("b", content("B", "two"));
  const uint idA = server->notifications()[0].id;
  const uint idB = server->notifications()[1].id;

  centre->removeDelivered({"a", "never-posted"});
  roundTrip();
  EXPECT_EQ(server->closed(), std::vector<uint>{idA});

  // The user dismissed "b": its id is no longer ours to replace or close.
  server->emitNotificationClosed(idB, 2);
  roundTrip();
  addAndWait("a", content("A", "again"));
  addAndWait("b", content("B", "again"));
  EXPECT_EQ(server->notifications()[2].replacesId, 0u);
  EXPECT_EQ(server->notifications()[3].replacesId, 0u);
}

TEST_F(FreedesktopNotificationsTest, InlineReplyArrivesAsAResponseWithTheText) {
  start({QStringLiteral("actions"), QStringLiteral("body"), QStringLiteral("inline-reply")});
  centre->setCategories({replyCategory()});
  NotificationContent c = content("Chat", "Hi");
  c.categoryIdentifier = "REPLY_CATEGORY";
  addAndWait("0|com.chat|7", c);
  const auto& sent = server->notifications()[0];
  EXPECT_EQ(sent.actions, (QStringList{"default", "", "inline-reply", "Reply"}));
  EXPECT_EQ(sent.hints.value("x-kde-reply-placeholder-text").toString(), "Type a reply");
  EXPECT_EQ(sent.hints.value("x-kde-reply-submit-button-text").toString(), "Send");

  server->emitNotificationReplied(sent.id, QStringLiteral("On my way ✓"));
  ASSERT_TRUE(processEventsUntil([&] { return !responses.empty(); }));
  EXPECT_EQ(responses[0].requestIdentifier, "0|com.chat|7");
  EXPECT_EQ(responses[0].actionIdentifier, "REPLY_ACTION");
  EXPECT_EQ(responses[0].userText, "On my way ✓");
}

TEST_F(FreedesktopNotificationsTest, ReplyButtonOpensAWindowThatAnswersAfterTheNotificationClosed) {
  start(basicCapabilities);
  centre->setCategories({replyCategory()});
  NotificationContent c = content("Chat", "Hi");
  c.categoryIdentifier = "REPLY_CATEGORY";
  addAndWait("Chat:Anna:Hi", c);
  const auto& sent = server->notifications()[0];
  EXPECT_EQ(sent.actions, (QStringList{"default", "", "REPLY_ACTION", "Reply"}));
  EXPECT_FALSE(sent.hints.contains("x-kde-reply-placeholder-text"));

  server->emitActionInvoked(sent.id, "REPLY_ACTION");
  server->emitNotificationClosed(sent.id, 2);
  platform::ReplyWindow* window = nullptr;
  ASSERT_TRUE(processEventsUntil([&] {
    for (auto* widget : QApplication::topLevelWidgets()) {
      if (auto* reply = qobject_cast<platform::ReplyWindow*>(widget); reply && reply->isVisible()) window = reply;
    }
    return window != nullptr;
  }));
  EXPECT_TRUE(responses.empty());
  EXPECT_EQ(window->field()->placeholderText(), "Type a reply");
  EXPECT_EQ(window->sendButton()->text(), "Send");
  EXPECT_FALSE(window->sendButton()->isEnabled());
  QTest::keyClicks(window->field(), QStringLiteral("Running late"));
  QTest::mouseClick(window->sendButton(), Qt::LeftButton);
  ASSERT_TRUE(processEventsUntil([&] { return !responses.empty(); }));
  EXPECT_EQ(responses[0].requestIdentifier, "Chat:Anna:Hi");
  EXPECT_EQ(responses[0].actionIdentifier, "REPLY_ACTION");
  EXPECT_EQ(responses[0].userText, "Running late");
}

TEST_F(FreedesktopNotificationsTest, ActionsAndClicksAreAnsweredOnlyForOurIdsFromTheOwner) {
  start(basicCapabilities);
  NotificationContent c = content("Allow phone?", "192.168.1.20");
  c.actions = {{"allow", "Allow"}, {"deny", "Deny"}};
  addAndWait("approval", c);
  const uint id = server->notifications()[0].id;

  SignalCounter counter;
  ASSERT_TRUE(QDBusConnection::sessionBus().connect(QString(), "/org/freedesktop/Notifications",
                                                    "org.freedesktop.Notifications", "ActionInvoked", &counter,
                                                    SLOT(onAction(uint, QString))));
  // Another client on the bus sends the same signal: it is not the notification server.
  const QString impostorName = QStringLiteral("impostor-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  {
    auto impostor = QDBusConnection::connectToBus(QDBusConnection::SessionBus, impostorName);
    auto forged = QDBusMessage::createSignal("/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                                             "ActionInvoked");
    forged << id << QStringLiteral("deny");
    ASSERT_TRUE(impostor.send(forged));
  }
  QDBusConnection::disconnectFromBus(impostorName);
  server->emitActionInvoked(id + 100, "deny");  // not ours
  server->emitActionInvoked(id, "allow");
  server->emitActionInvoked(id, "default");
  // All four signals have reached this process before the answers are counted.
  ASSERT_TRUE(processEventsUntil([&] { return counter.count >= 4 && responses.size() >= 2; }));
  roundTrip();
  ASSERT_EQ(responses.size(), 2u);
  EXPECT_EQ(responses[0].requestIdentifier, "approval");
  EXPECT_EQ(responses[0].actionIdentifier, "allow");
  EXPECT_EQ(responses[0].userText, std::nullopt);
  EXPECT_EQ(responses[1].actionIdentifier, "default");
}

TEST_F(FreedesktopNotificationsTest, RefusedNotifyCompletesWithTheError) {
  start(basicCapabilities);
  server->failNotifyWith = QStringLiteral("too many notifications");
  EXPECT_EQ(addAndWait("a", content("A", "b")), "too many notifications");
}

// A flood of notices against a server that answers slowly: only a few calls wait on it at a time, and
// every notice still reaches it, in order, with its completion told.
TEST_F(FreedesktopNotificationsTest, AFloodKeepsFewCallsInFlightAndDeliversEveryNoticeInOrder) {
  start(basicCapabilities);
  server->holdAnswers = true;
  constexpr int count = 100;
  int completed = 0;
  for (int i = 0; i < count; ++i) {
    centre->add("flood-" + std::to_string(i), content("Chat", "notice " + std::to_string(i)), [&](std::optional<std::string> error) {
      EXPECT_EQ(error, std::nullopt);
      ++completed;
    });
  }
  std::size_t mostHeld = 0;
  while (server->notifications().size() < static_cast<std::size_t>(count)) {
    ASSERT_TRUE(processEventsUntil([&] { return server->heldCount() > 0; })) << server->notifications().size();
    roundTrip();  // whatever else the centre sent by now has reached the server
    mostHeld = std::max(mostHeld, server->heldCount());
    server->releaseHeld();
  }
  server->releaseHeld();
  ASSERT_TRUE(processEventsUntil([&] { return completed == count; }));
  EXPECT_GT(mostHeld, 1u);
  EXPECT_LE(mostHeld, 16u);
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(server->notifications()[static_cast<std::size_t>(i)].body.toStdString(), "notice " + std::to_string(i));
  }
}

TEST_F(FreedesktopNotificationsTest, AuthorizationFollowsWhetherAServerAnswers) {
  start(basicCapabilities);
  std::optional<AuthorizationStatus> status;
  centre->requestAuthorizationStatus([&](AuthorizationStatus s) { status = s; });
  ASSERT_TRUE(processEventsUntil([&] { return status.has_value(); }));
  EXPECT_EQ(*status, AuthorizationStatus::authorized);

  server->stop();
  status.reset();
  centre->requestAuthorizationStatus([&](AuthorizationStatus s) { status = s; });
  ASSERT_TRUE(processEventsUntil([&] { return status.has_value(); }));
  EXPECT_EQ(*status, AuthorizationStatus::denied);

  // Without a server, adds fail with the bus error rather than hanging.
  EXPECT_TRUE(addAndWait("a", content("A", "b")).has_value());
}

}  // namespace

#include "FreedesktopNotifications_test.moc"
