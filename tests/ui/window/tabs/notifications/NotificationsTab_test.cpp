#include "ui/window/tabs/DeviceTabFixture.h"
#include "ui/window/tabs/notifications/SampleNotification.h"

#include "link/notifications/NotificationManager.h"
#include "window/tabs/notifications/NotificationListModel.h"
#include "window/tabs/notifications/NotificationReplyArea.h"
#include "window/tabs/notifications/NotificationsTab.h"
#include "window/widgets/EmptyStateView.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

namespace {

class NotificationsTabTest : public DeviceTabFixture {
 protected:
  NotificationsTabTest() : DeviceTabFixture(SettingsView::notifications) {}

  void SetUp() override {
    NotificationManager::resetRecentBodies();
    DeviceTabFixture::SetUp();
    tab = qobject_cast<NotificationsTab*>(view->tabWidget(SettingsView::notifications));
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(tab->isVisible());
  }

  NotificationReplyArea* area(int row) const { return rowEditor<NotificationReplyArea>(tab->list(), row); }
  QString role(int row, int role) const { return tab->list()->model()->index(row, 0).data(role).toString(); }
  int rows() const { return tab->list()->model()->rowCount(); }

  // The row's field opened, through its "Reply" button as a user presses it.
  void openReply(int row) {
    ASSERT_NE(area(row), nullptr);
    ASSERT_TRUE(area(row)->replyButton()->isVisible());
    QTest::mouseClick(area(row)->replyButton(), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return area(row)->field()->isVisible(); }));
  }

  std::vector<int> openRows() const {
    std::vector<int> open;
    for (int row = 0; row < rows(); ++row) {
      if (area(row) != nullptr && area(row)->isOpen()) open.push_back(row);
    }
    return open;
  }

  NotificationsTab* tab = nullptr;
};

TEST_F(NotificationsTabTest, EmptyStateThenTheFooterCountsSingularOnlyForOne) {
  EXPECT_TRUE(tab->emptyState()->isVisible());
  EXPECT_FALSE(tab->list()->isVisible());
  EXPECT_EQ(tab->emptyState()->title(), QStringLiteral("No notifications yet"));
  EXPECT_EQ(tab->emptyState()->description(), QStringLiteral("Notifications forwarded from your Android phone will appear here."));
  EXPECT_EQ(tab->countLabel()->text(), QStringLiteral("0 notifications"));
  EXPECT_FALSE(tab->clearAllButton()->isEnabled());

  const std::pair<int, const char*> counts[] = {{1, "1 notification"}, {2, "2 notifications"}, {3, "3 notifications"}};
  for (const auto& [count, text] : counts) {
    phoneSays(R"({"app":"Chat","title":"Anna","body":"message )" + std::to_string(count) + R"("})");
    ASSERT_TRUE(settle([&] { return rows() == count; }));
    EXPECT_EQ(tab->countLabel()->text(), QString::fromUtf8(text));
    EXPECT_TRUE(tab->clearAllButton()->isEnabled());
    EXPECT_TRUE(tab->list()->isVisible());
  }

  QTest::mouseClick(tab->clearAllButton(), Qt::LeftButton);
  EXPECT_TRUE(store->items.get().empty());
  EXPECT_EQ(tab->countLabel()->text(), QStringLiteral("0 notifications"));
  EXPECT_FALSE(tab->clearAllButton()->isEnabled());
  EXPECT_TRUE(tab->emptyState()->isVisible());
}

TEST_F(NotificationsTabTest, RowsShowBadgeHeaderAndTitleAsPlainTextTheCallLogNamingNumbers) {
  view->setPhoneCallLog({CallRecord{"+49 170 1234567", std::string("Anna Example"), 1, 0, 1}});
  struct Case {
    NotifPayload payload;
    const char* badge;
    const char* header;
    const char* title;
  };
  const Case cases[] = {
      {notification("", "", "no app, no title"), "?", "Notification", ""},
      {notification("", "bob", "lowercase title"), "B", "Notification", "bob"},
      {notification("straße", "x", "full upper-casing"), "S", "straße", "x"},
      {notification("ßapp", "x", "sharp s"), "SS", "ßapp", "x"},
      {notification("👍🏽 Likes", "x", "emoji with modifier"), "👍🏽", "👍🏽 Likes", "x"},
      {notification("SMS", "01701234567", "a number the call log names"), "S", "SMS", "Anna Example"},
      {notification("<b>App</b>", "<i>Title</i> &amp;", "<a href=x>body</a>"), "<", "<b>App</b>", "<i>Title</i> &amp;"},
  };
  for (auto it = std::rbegin(cases); it != std::rend(cases); ++it) store->add(it->payload);
  ASSERT_TRUE(settle([&] { return rows() == static_cast<int>(std::size(cases)); }));

  const auto readOut = accessibleRows(tab->list());
  ASSERT_EQ(readOut.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const int row = static_cast<int>(i);
    EXPECT_EQ(role(row, NotificationListModel::badgeRole), QString::fromUtf8(cases[i].badge)) << i;
    EXPECT_EQ(role(row, NotificationListModel::appRole), QString::fromUtf8(cases[i].header)) << i;
    EXPECT_EQ(role(row, NotificationListModel::titleRole), QString::fromUtf8(cases[i].title)) << i;
    // A screen reader hears the texts exactly as the phone sent them, markup included.
    std::string expected = std::string(cases[i].header) + ", 22:13";
    if (*cases[i].title != '\0') expected += std::string(", ") + cases[i].title;
    expected += ", " + cases[i].payload.body;
    EXPECT_EQ(readOut[i], expected);
  }

  // Each row's Reply button is named and tells the screen reader which notification it answers.
  QAccessibleInterface* reply = QAccessible::queryAccessibleInterface(area(1)->replyButton());
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(reply->role(), QAccessible::Button);
  EXPECT_EQ(reply->text(QAccessible::Name), QStringLiteral("Reply"));
  EXPECT_EQ(reply->text(QAccessible::Description).toStdString(), readOut[1]);

  // The keyboard reaches the rows' Reply buttons from the list, top to bottom.
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  tab->list()->setFocus();
  for (int row = 0; row < 3; ++row) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), area(row)->replyButton()) << row;
  }

  // A later call log that names the number differently renames the row.
  view->setPhoneCallLog({CallRecord{"0170 1234567", std::string("Anna B."), 1, 0, 1}});
  EXPECT_EQ(role(5, NotificationListModel::titleRole), QStringLiteral("Anna B."));
  EXPECT_EQ(tab->countLabel()->text(), QStringLiteral("7 notifications"));
  settle();
  EXPECT_GE(tab->countLabel()->width(), tab->countLabel()->sizeHint().width());
  saveScreenshot(QStringLiteral("notifications-tab.png"));
}

TEST_F(NotificationsTabTest, ReplyFieldOpensOnOneRowKeepsItsTextAcrossCancelAndStaysWithItsNotification) {
  store->add(notification("Chat", "Anna", "first"));
  store->add(notification("Mail", "Ben", "second"));
  ASSERT_TRUE(settle([&] { return rows() == 2; }));
  EXPECT_TRUE(openRows().empty());

  openReply(0);
  EXPECT_EQ(openRows(), std::vector<int>{0});
  EXPECT_EQ(area(0)->field()->placeholderText(), QStringLiteral("Type reply..."));
  QTest::keyClicks(area(0)->field(), "On my way");
  EXPECT_EQ(view->replyText(), "On my way");
  // Return in the field sends nothing and leaves it open.
  QTest::keyClick(area(0)->field(), Qt::Key_Return);
  settle();
  EXPECT_FALSE(phone.receive(std::chrono::milliseconds(200)).has_value());
  EXPECT_EQ(openRows(), std::vector<int>{0});

  QTest::mouseClick(area(0)->cancelButton(), Qt::LeftButton);
  EXPECT_TRUE(openRows().empty());
  EXPECT_FALSE(view->replyingTo().has_value());
  EXPECT_EQ(view->replyText(), "On my way");

  // Another row's Reply shows the same text; opening a second row closes the first.
  openReply(1);
  EXPECT_EQ(area(1)->field()->text(), QStringLiteral("On my way"));
  saveScreenshot(QStringLiteral("notifications-tab-reply.png"));
  openReply(0);
  EXPECT_EQ(openRows(), std::vector<int>{0});
  openReply(1);
  EXPECT_EQ(openRows(), std::vector<int>{1});

  // New notifications arrive above: the field stays with "first", now further down.
  phoneSays(R"({"app":"News","title":"Today","body":"third"})");
  ASSERT_TRUE(settle([&] { return rows() == 3; }));
  store->add(notification("News", "Later", "fourth"));
  ASSERT_TRUE(settle([&] { return rows() == 4; }));
  EXPECT_EQ(openRows(), std::vector<int>{3});
  EXPECT_EQ(role(3, NotificationListModel::bodyRole), QStringLiteral("first"));
  EXPECT_EQ(area(3)->field()->text(), QStringLiteral("On my way"));
}

TEST_F(NotificationsTabTest, SendRepliesUnderThePhonesKeyOrAppTitleAndTrimmedBodyThenClosesAndEmpties) {
  struct Case {
    NotifPayload payload;
    std::string typed;
    std::string key;
  };
  const Case cases[] = {
      {notification("Chat", "Anna", "Hi", std::string("0|com.chat|42|null|10")), "On my way", "0|com.chat|42|null|10"},
      {notification("Chat", "Anna", " \tAre you coming?\t "), "Yes \"soon\"", "Chat:Anna:Are you coming?"},
      {notification("Mail", "Ben", "Empty reply"), "", "Mail:Ben:Empty reply"},
  };
  for (const auto& c : cases) {
    store->add(c.payload);
    ASSERT_TRUE(settle([&] { return role(0, NotificationListModel::bodyRole) == QString::fromStdString(c.payload.body.substr(0)); }));
    openReply(0);
    QTest::keyClicks(area(0)->field(), QString::fromStdString(c.typed));
    QTest::mouseClick(area(0)->sendButton(), Qt::LeftButton);
    const auto reply = phoneReceives();
    EXPECT_EQ(reply.at("action").as_string(), "reply");
    EXPECT_EQ(reply.at("key").as_string(), c.key);
    EXPECT_EQ(reply.at("message").as_string(), c.typed);
    EXPECT_TRUE(openRows().empty());
    EXPECT_EQ(view->replyText(), "");
    EXPECT_TRUE(area(0)->field()->text().isEmpty());
  }
}

TEST_F(NotificationsTabTest, ClearAllWithAFieldOpenThenReplyOnANewRowOpensNormally) {
  store->add(notification("Chat", "Anna", "first"));
  ASSERT_TRUE(settle([&] { return rows() == 1; }));
  openReply(0);
  QTest::mouseClick(tab->clearAllButton(), Qt::LeftButton);
  EXPECT_EQ(rows(), 0);
  EXPECT_TRUE(view->replyingTo().has_value());  // names a row that is gone

  // The same notification forwarded twice makes two rows, each with its own field.
  phoneSays(R"({"app":"Chat","title":"Anna","body":"again","key":"k"})");
  phoneSays(R"({"app":"Chat","title":"Anna","body":"again","key":"k"})");
  ASSERT_TRUE(settle([&] { return rows() == 2; }));
  EXPECT_TRUE(openRows().empty());
  openReply(1);
  EXPECT_EQ(openRows(), std::vector<int>{1});
}

}  // namespace
