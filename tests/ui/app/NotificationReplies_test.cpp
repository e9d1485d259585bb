#include "PrivateBus.h"
#include "TrayFixture.h"

#include "platform/linux/FreedesktopNotifications.h"
#include "platform/linux/ReplyWindow.h"
#include "support/qt/QtWait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <boost/json/parse.hpp>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

std::uint16_t freePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  socklen_t length = sizeof(address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

struct Reply {
  std::string key;
  std::string text;
};

// The delegate launched against a notification centre on a private bus, with what the server sends to
// the phones seen as it leaves.
class NotificationReplies : public TrayFixture {
 protected:
  static void SetUpTestSuite() { bus_ = new PrivateBus(); }
  static void TearDownTestSuite() {
    delete bus_;
    bus_ = nullptr;
  }

  void SetUp() override {
    TrayFixture::SetUp();
    ASSERT_FALSE(bus_->address().isEmpty()) << "dbus-daemon did not start";
    ++connections_;
    centreBus_ = bus_->connect(QStringLiteral("centre-%1").arg(connections_));
    serverBus_ = bus_->connect(QStringLiteral("server-%1").arg(connections_));
    defaults.setInteger("port", freePort());
    WebSocketServerProbe::observeCommands(*server, [this](const std::string& text) {
      const auto json = boost::json::parse(text).as_object();
      if (json.at("action").as_string() != "reply") return;
      std::lock_guard lock(mutex_);
      replies_.push_back({std::string(json.at("key").as_string()), std::string(json.at("message").as_string())});
    });
  }

  void TearDown() override {
    TrayFixture::TearDown();
    centre_.reset();
    notificationServer_.reset();
    QDBusConnection::disconnectFromBus(centreBus_.name());
    QDBusConnection::disconnectFromBus(serverBus_.name());
  }

  void launchWith(const QStringList& capabilities) {
    if (!capabilities.isEmpty()) notificationServer_ = std::make_unique<TestNotificationServer>(serverBus_, capabilities);
    centre_ = std::make_unique<platform::FreedesktopNotifications>(centreBus_);
    platform::services().notifications = centre_.get();
    delegate->applicationDidFinishLaunching();
  }

  // A phone connected to the launched server. Another process may take the free port between its
  // choice and the launch; the server then listens on another free one.
  void connectPhoneToLaunchedServer(PhoneClient& phone) {
    auto port = static_cast<std::uint16_t>(*defaults.integer("port"));
    const QString listening = QStringLiteral("Server: listening on :%1").arg(port);
    QAction* status = delegate->menu()->actions()[2];
    ASSERT_TRUE(processEventsUntil([&] {
      return status->text() == listening || status->text().startsWith(QStringLiteral("Server: failed")) ||
             status->text().startsWith(QStringLiteral("Server: error"));
    })) << status->text().toStdString();
    if (status->text() != listening) port = listen();
    ASSERT_NE(port, 0);
    connectGreeted(phone, port);
  }

  static void expectReplyMessage(PhoneClient& phone, const std::string& key, const std::string& text) {
    const auto message = phone.receive();
    ASSERT_TRUE(message.has_value());
    const auto json = boost::json::parse(*message).as_object();
    EXPECT_EQ(json.at("action").as_string(), "reply");
    EXPECT_EQ(json.at("key").as_string(), key);
    EXPECT_EQ(json.at("message").as_string(), text);
  }

  // Posts a forwarded phone notification under `key` and returns the server's record of it.
  TestNotificationServer::Notification post(const std::string& key) {
    platform::NotificationContent content;
    content.title = "Chat";
    content.body = "Are you coming?";
    content.categoryIdentifier = "REPLY_CATEGORY";
    const auto before = notificationServer_->notifications().size();
    centre_->add(key, content, nullptr);
    EXPECT_TRUE(processEventsUntil([&] { return notificationServer_->notifications().size() > before; }));
    return notificationServer_->notifications().back();
  }

  std::vector<Reply> replies() const {
    std::lock_guard lock(mutex_);
    return replies_;
  }

  static platform::ReplyWindow* replyWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* window = qobject_cast<platform::ReplyWindow*>(widget); window != nullptr && window->isVisible()) {
        return window;
      }
    }
    return nullptr;
  }

  static PrivateBus* bus_;
  static inline int connections_ = 0;
  QDBusConnection centreBus_{QString()};
  QDBusConnection serverBus_{QString()};
  std::unique_ptr<TestNotificationServer> notificationServer_;
  std::unique_ptr<platform::FreedesktopNotifications> centre_;
  mutable std::mutex mutex_;
  std::vector<Reply> replies_;
};

PrivateBus* NotificationReplies::bus_ = nullptr;

TEST_F(NotificationReplies, InlineReplyIsSentWithTheNotificationsKeyAndTheTextUnchanged) {
  launchWith({QStringLiteral("actions"), QStringLiteral("body"), QStringLiteral("inline-reply")});
  PhoneClient phone;
  connectPhoneToLaunchedServer(phone);
  const auto shown = post("com.chat:key42");
  EXPECT_TRUE(shown.actions.contains(QStringLiteral("inline-reply")));
  EXPECT_EQ(shown.hints.value(QStringLiteral("x-kde-reply-placeholder-text")).toString(),
            QStringLiteral("Type your reply..."));
  EXPECT_EQ(shown.hints.value(QStringLiteral("x-kde-reply-submit-button-text")).toString(), QStringLiteral("Send"));

  // A click on the notification sends nothing; the reply that follows is the only message.
  notificationServer_->emitSignal(QStringLiteral("ActionInvoked"), {shown.id, QStringLiteral("default")});
  notificationServer_->emitSignal(QStringLiteral("NotificationReplied"), {shown.id, QStringLiteral("  On my way ")});
  ASSERT_TRUE(processEventsUntil([&] { return !replies().empty(); }));
  ASSERT_EQ(replies().size(), 1u);
  EXPECT_EQ(replies()[0].key, "com.chat:key42");
  EXPECT_EQ(replies()[0].text, "  On my way ");
  expectReplyMessage(phone, "com.chat:key42", "  On my way ");
}

TEST_F(NotificationReplies, WithoutInlineReplyTheReplyWindowAnswersEvenAfterTheNotificationClosed) {
  launchWith({QStringLiteral("actions"), QStringLiteral("body")});
  PhoneClient phone;
  connectPhoneToLaunchedServer(phone);
  const auto shown = post("Chat:Anna:See you");
  const int reply = shown.actions.indexOf(QStringLiteral("REPLY_ACTION"));
  ASSERT_GE(reply, 0);
  EXPECT_EQ(shown.actions.value(reply + 1), QStringLiteral("Reply"));
  EXPECT_FALSE(shown.actions.contains(QStringLiteral("inline-reply")));

  notificationServer_->emitSignal(QStringLiteral("ActionInvoked"), {shown.id, QStringLiteral("REPLY_ACTION")});
  notificationServer_->emitSignal(QStringLiteral("NotificationClosed"), {shown.id, 2u});
  ASSERT_TRUE(processEventsUntil([&] { return replyWindow() != nullptr; }));
  platform::ReplyWindow* window = replyWindow();
  EXPECT_EQ(window->field()->placeholderText(), QStringLiteral("Type your reply..."));
  EXPECT_EQ(window->sendButton()->text(), QStringLiteral("Send"));
  window->field()->setText(QStringLiteral("Yes, at 8 ✓"));
  window->sendButton()->click();

  ASSERT_TRUE(processEventsUntil([&] { return !replies().empty(); }));
  ASSERT_EQ(replies().size(), 1u);
  EXPECT_EQ(replies()[0].key, "Chat:Anna:See you");
  EXPECT_EQ(replies()[0].text, "Yes, at 8 ✓");
  expectReplyMessage(phone, "Chat:Anna:See you", "Yes, at 8 ✓");
}

TEST_F(NotificationReplies, WithNoNotificationServerLaunchShowsThePermissionAlert) {
  QString seenText;
  QString seenInformative;
  auto* timer = new QTimer(delegate.get());
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      if (box == nullptr || !box->isVisible()) continue;
      timer->stop();
      seenText = box->text();
      seenInformative = box->informativeText();
      for (QAbstractButton* button : box->buttons()) {
        if (button->text() == QStringLiteral("Not Now")) button->click();
      }
    }
  });
  timer->start();
  launchWith({});
  // Launch has finished before the answer comes: the status item and menu are already there.
  ASSERT_NE(delegate->menu(), nullptr);
  EXPECT_TRUE(seenText.isEmpty());
  ASSERT_TRUE(processEventsUntil([&] { return !seenText.isEmpty(); }));
  EXPECT_EQ(seenText, AppDelegate::notificationDeniedTitle());
  EXPECT_EQ(seenInformative, AppDelegate::notificationDeniedInformativeText());
}

}  // namespace
