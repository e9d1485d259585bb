// Floods of notifications and clipboard texts, as an approved phone can send them: the lists take them
// in batches, keep the newest rows in order, and keep editors only for the rows on screen.
#include "ui/window/tabs/DeviceTabFixture.h"
#include "ui/window/tabs/notifications/SampleNotification.h"

#include "link/notifications/NotificationManager.h"
#include "window/tabs/clipboard/ClipboardListModel.h"
#include "window/tabs/clipboard/ClipboardRowEditor.h"
#include "window/tabs/notifications/NotificationListModel.h"
#include "window/tabs/notifications/NotificationReplyArea.h"

#include <QApplication>
#include <QListView>
#include <QPushButton>
#include <QToolButton>

#include <string>
#include <vector>

namespace {

// The structural changes the views of a model hear.
struct StructuralChanges {
  explicit StructuralChanges(QAbstractItemModel* model) {
    QObject::connect(model, &QAbstractItemModel::rowsInserted, model, [this] { ++inserted; });
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, model, [this] { ++removed; });
    QObject::connect(model, &QAbstractItemModel::modelReset, model, [this] { ++reset; });
  }
  int inserted = 0;
  int removed = 0;
  int reset = 0;
};

class ListFlood : public DeviceTabFixture {
 protected:
  explicit ListFlood(SettingsView::Tab tab) : DeviceTabFixture(tab), tab_(tab) {}

  void SetUp() override {
    NotificationManager::resetRecentBodies();
    DeviceTabFixture::SetUp();
    list = view->tabWidget(tab_)->findChild<QListView*>();
    ASSERT_NE(list, nullptr);
  }

  int rows() const { return list->model()->rowCount(); }
  QString text(int row, int role) const { return list->model()->index(row, 0).data(role).toString(); }

  // Each row has an editor exactly while it is on screen, and some are.
  void expectEditorsOnlyOnScreen() {
    int editors = 0;
    for (int row = 0; row < rows(); ++row) {
      const QModelIndex index = list->model()->index(row, 0);
      const bool onScreen = list->viewport()->rect().intersects(list->visualRect(index));
      EXPECT_EQ(list->indexWidget(index) != nullptr, onScreen) << row;
      editors += list->indexWidget(index) != nullptr ? 1 : 0;
    }
    EXPECT_GT(editors, 0);
    EXPECT_LT(editors, rows());
  }

  // Scrolled to the end, the last row gets an editor and the first loses its own.
  void expectEditorsFollowTheScroll() {
    list->scrollToBottom();
    ASSERT_TRUE(settle([&] { return list->indexWidget(list->model()->index(rows() - 1, 0)) != nullptr; }));
    EXPECT_EQ(list->indexWidget(list->model()->index(0, 0)), nullptr);
    expectEditorsOnlyOnScreen();
    list->scrollToTop();
    ASSERT_TRUE(settle([&] { return list->indexWidget(list->model()->index(0, 0)) != nullptr; }));
  }

  QListView* list = nullptr;

 private:
  SettingsView::Tab tab_;
};

class NotificationsFlood : public ListFlood {
 protected:
  NotificationsFlood() : ListFlood(SettingsView::notifications) {}
};

TEST_F(NotificationsFlood, AFloodReachesTheListAsOneBatchKeepingTheNewestInOrder) {
  StructuralChanges heard(list->model());
  // A thousand notifications within one frame, as a flood over a fast link brings them.
  for (int i = 0; i < 1000; ++i) store->add(notification("Chat", "Sender " + std::to_string(i), "flood " + std::to_string(i)));
  EXPECT_EQ(rows(), 0);  // nothing yet: the views hear of the flood once the frame is over
  ASSERT_TRUE(settle([&] { return rows() == 100; }));
  for (int row = 0; row < rows(); ++row) {
    EXPECT_EQ(text(row, NotificationListModel::bodyRole).toStdString(), "flood " + std::to_string(999 - row)) << row;
  }
  EXPECT_EQ(heard.inserted, 1);
  EXPECT_EQ(heard.removed, 0);
  EXPECT_EQ(heard.reset, 0);
  expectEditorsOnlyOnScreen();

  // The next flood pushes every shown row out: one removal and one insertion, never a reset.
  for (int i = 1000; i < 1150; ++i) store->add(notification("Chat", "Sender", "flood " + std::to_string(i)));
  ASSERT_TRUE(settle([&] { return text(0, NotificationListModel::bodyRole) == QStringLiteral("flood 1149"); }));
  EXPECT_EQ(text(99, NotificationListModel::bodyRole), QStringLiteral("flood 1050"));
  EXPECT_EQ(heard.inserted, 2);
  EXPECT_EQ(heard.removed, 1);
  EXPECT_EQ(heard.reset, 0);
  // The editors of rows that went are gone too, not merely hidden.
  qsizetype open = 0;
  for (int row = 0; row < rows(); ++row) open += list->indexWidget(list->model()->index(row, 0)) != nullptr ? 1 : 0;
  EXPECT_TRUE(settle([&] { return list->findChildren<NotificationReplyArea*>().size() == open; }));
  expectEditorsFollowTheScroll();

  // The keyboard goes from the list to the first row's Reply button, as before the flood.
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Tab);
  auto* first = qobject_cast<NotificationReplyArea*>(list->indexWidget(list->model()->index(0, 0)));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(QApplication::focusWidget(), first->replyButton());

  // Scrolled away, the row holding the keyboard focus keeps its editor.
  list->scrollToBottom();
  ASSERT_TRUE(settle([&] { return list->indexWidget(list->model()->index(rows() - 1, 0)) != nullptr; }));
  EXPECT_EQ(list->indexWidget(list->model()->index(0, 0)), first);
  EXPECT_EQ(QApplication::focusWidget(), first->replyButton());
}

TEST_F(NotificationsFlood, APhoneFloodingTheLinkLeavesItsNewestHundredInOrder) {
  StructuralChanges heard(list->model());
  constexpr int count = 400;
  for (int i = 0; i < count; ++i) {
    phoneSays(R"({"app":"Chat","title":"Sender )" + std::to_string(i) + R"(","body":"flood )" + std::to_string(i) + R"("})");
  }
  ASSERT_TRUE(settle([&] { return rows() == 100 && text(0, NotificationListModel::bodyRole) == QStringLiteral("flood 399"); }));
  for (int row = 0; row < rows(); ++row) {
    EXPECT_EQ(text(row, NotificationListModel::bodyRole).toStdString(), "flood " + std::to_string(count - 1 - row)) << row;
  }
  // However the messages were spread over frames, the views heard batches, not one change each.
  EXPECT_LT(heard.inserted, count / 2);
  EXPECT_EQ(heard.reset, 0);
  expectEditorsOnlyOnScreen();
}

class ClipboardFlood : public ListFlood {
 protected:
  ClipboardFlood() : ListFlood(SettingsView::clipboard) {}
};

TEST_F(ClipboardFlood, AFloodOfTextsReachesTheListAsOneBatchKeepingTheNewestInOrder) {
  store->addClipboard("before the flood");
  ASSERT_TRUE(settle([&] { return rows() == 1; }));
  StructuralChanges heard(list->model());
  for (int i = 0; i < 500; ++i) store->addClipboard("text " + std::to_string(i) + "\nits second line");
  ASSERT_TRUE(settle([&] { return rows() == 100 && text(0, ClipboardListModel::textRole).startsWith(QStringLiteral("text 499\n")); }));
  for (int row = 0; row < rows(); ++row) {
    EXPECT_TRUE(text(row, ClipboardListModel::textRole).startsWith(QString::fromStdString("text " + std::to_string(499 - row) + "\n"))) << row;
  }
  // The old row went and the new ones came in one step each.
  EXPECT_EQ(heard.inserted, 1);
  EXPECT_EQ(heard.removed, 1);
  EXPECT_EQ(heard.reset, 0);
  expectEditorsOnlyOnScreen();
  expectEditorsFollowTheScroll();

  // Over the link, every text lands on the clipboard and in the list, newest first.
  for (int i = 0; i < 150; ++i) phoneSays(R"({"action":"clipboard","text":"sent )" + std::to_string(i) + R"("})");
  ASSERT_TRUE(settle([&] { return text(0, ClipboardListModel::textRole) == QStringLiteral("sent 149"); }));
  EXPECT_EQ(text(99, ClipboardListModel::textRole), QStringLiteral("sent 50"));
  EXPECT_EQ(fakes.pasteboard.string(), std::optional<std::string>("sent 149"));
  EXPECT_EQ(heard.reset, 0);
}

}  // namespace
