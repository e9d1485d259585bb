#include "ui/window/tabs/DeviceTabFixture.h"
#include "ui/window/tabs/notifications/SampleNotification.h"

#include "window/tabs/notifications/NotificationReplyArea.h"

#include <QAccessible>
#include <QAction>
#include <QListView>
#include <QPushButton>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Node {
  QAccessible::Role role;
  QString name;
  QAccessibleInterface* interface;
};

// Everything shown that a screen reader reaches by walking down from the window, as AT-SPI does.
void walk(QAccessibleInterface* node, std::vector<Node>& found, int depth = 0) {
  if (node == nullptr || node->state().invisible || depth > 40) return;
  found.push_back({node->role(), node->text(QAccessible::Name), node});
  for (int i = 0; i < node->childCount(); ++i) walk(node->child(i), found, depth + 1);
}

std::vector<Node> windowTree(QWidget* window) {
  std::vector<Node> found;
  walk(QAccessible::queryAccessibleInterface(window), found);
  return found;
}

// Whether the tree holds a node of this role and name, and how many.
int count(const std::vector<Node>& tree, QAccessible::Role role, const QString& name) {
  int n = 0;
  for (const Node& node : tree) n += node.role == role && node.name == name ? 1 : 0;
  return n;
}

// The list item a node of the tree sits under.
QAccessibleInterface* itemAbove(const std::vector<Node>& tree, QAccessibleInterface* target) {
  for (const Node& node : tree) {
    if (node.role != QAccessible::ListItem) continue;
    std::vector<Node> below;
    walk(node.interface, below);
    for (const Node& inner : below) {
      if (inner.interface == target && inner.interface != node.interface) return node.interface;
    }
  }
  return nullptr;
}

class NotificationsAccessibility : public DeviceTabFixture {
 protected:
  NotificationsAccessibility() : DeviceTabFixture(SettingsView::notifications) {}
};

TEST_F(NotificationsAccessibility, EachRowIsAnItemHoldingItsReplyControls) {
  store->add(notification("Chat", "Anna", "first"));
  store->add(notification("Mail", "Ben", "second"));
  auto* list = view->tabWidget(SettingsView::notifications)->findChild<QListView*>();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(settle([&] { return list->model()->rowCount() == 2 && rowEditor<NotificationReplyArea>(list, 1) != nullptr; }));
  rowEditor<NotificationReplyArea>(list, 1)->replyButton()->click();
  ASSERT_TRUE(settle([&] { return rowEditor<NotificationReplyArea>(list, 1)->sendButton()->isVisible(); }));

  const auto tree = windowTree(window.get());
  const std::vector<std::string> rows = accessibleRows(list);
  ASSERT_EQ(rows.size(), 2u);
  for (const auto& row : rows) EXPECT_EQ(count(tree, QAccessible::ListItem, QString::fromStdString(row)), 1) << row;
  // The open row shows its field in place of its "Reply" button.
  EXPECT_EQ(count(tree, QAccessible::Button, QStringLiteral("Reply")), 1);
  EXPECT_EQ(count(tree, QAccessible::Button, QStringLiteral("Send")), 1);
  EXPECT_EQ(count(tree, QAccessible::Button, QStringLiteral("Cancel")), 1);
  EXPECT_EQ(count(tree, QAccessible::EditableText, QStringLiteral("Reply text")), 1);

  // The open field belongs to the second row's item, and pressing its button through the tree acts.
  QAccessibleInterface* send = QAccessible::queryAccessibleInterface(rowEditor<NotificationReplyArea>(list, 1)->sendButton());
  QAccessibleInterface* item = itemAbove(tree, send);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(QAccessible::Name).toStdString(), rows[1]);
  EXPECT_EQ(item->parent(), QAccessible::queryAccessibleInterface(list));
  EXPECT_TRUE(item->rect().intersects(QRect(list->viewport()->mapToGlobal(QPoint(0, 0)), list->viewport()->size())));
  QAccessibleInterface* cancel = QAccessible::queryAccessibleInterface(rowEditor<NotificationReplyArea>(list, 1)->cancelButton());
  ASSERT_NE(cancel->actionInterface(), nullptr);
  cancel->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_TRUE(settle([&] { return !rowEditor<NotificationReplyArea>(list, 1)->sendButton()->isVisible(); }));

  // Rows that arrive or go are items of the tree at once.
  store->add(notification("News", "Cleo", "third"));
  ASSERT_TRUE(settle([&] { return list->model()->rowCount() == 3; }));
  EXPECT_EQ(count(windowTree(window.get()), QAccessible::Button, QStringLiteral("Reply")), 3);
  store->clear();
  ASSERT_TRUE(settle([&] { return list->model()->rowCount() == 0; }));
  const auto emptied = windowTree(window.get());
  EXPECT_EQ(count(emptied, QAccessible::Button, QStringLiteral("Reply")), 0);
  for (const auto& row : rows) EXPECT_EQ(count(emptied, QAccessible::ListItem, QString::fromStdString(row)), 0);
}

// Whether each row of the list tells a screen reader that it is showing, top to bottom.
std::vector<bool> rowsShowing(QListView* list) {
  std::vector<bool> showing;
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(list);
  for (int i = 0; i < table->childCount(); ++i) {
    const QAccessible::State state = table->child(i)->state();
    EXPECT_EQ(state.invisible, state.offscreen) << i;
    showing.push_back(!state.invisible);
    // A row nobody sees has no place on the screen either.
    if (state.invisible) {
      EXPECT_TRUE(table->child(i)->rect().isEmpty()) << i;
    }
  }
  return showing;
}

TEST_F(NotificationsAccessibility, RowsOfEveryListShowOnlyWhileTheirListDoes) {
  store->add(notification("Chat", "Anna", "first"));
  store->add(notification("Mail", "Ben", "second"));
  auto* notifications = view->tabWidget(SettingsView::notifications)->findChild<QListView*>();
  ASSERT_TRUE(settle([&] { return notifications->model()->rowCount() == 2; }));
  const std::vector<bool> all{true, true};
  const std::vector<bool> none{false, false};
  EXPECT_EQ(rowsShowing(notifications), all);
  QAccessibleInterface* first = QAccessible::queryAccessibleInterface(notifications)->child(0);
  EXPECT_TRUE(window->frameGeometry().contains(first->rect().center()));
  QAccessibleInterface* reply = QAccessible::queryAccessibleInterface(rowEditor<NotificationReplyArea>(notifications, 0)->replyButton());
  EXPECT_FALSE(reply->state().invisible);

  // Over the Info tab: neither the rows nor their buttons show; every list of the window says so of
  // its rows, the sidebar's included.
  view->setSelectedTab(SettingsView::info);
  ASSERT_TRUE(settle([&] { return !notifications->isVisible(); }));
  EXPECT_EQ(rowsShowing(notifications), none);
  EXPECT_TRUE(reply->state().invisible);
  for (QListView* list : window->findChildren<QListView*>()) {
    for (const bool showing : rowsShowing(list)) {
      if (!list->isVisible()) {
        EXPECT_FALSE(showing) << list->accessibleName().toStdString();
      }
    }
  }
  const std::vector<bool> sidebar = rowsShowing(view->sidebar());
  EXPECT_EQ(std::count(sidebar.begin(), sidebar.end(), true), 8);

  // The sidebar pushed shut (Ctrl+Alt+S): its rows no longer show.
  view->toggleSidebarAction()->trigger();
  ASSERT_TRUE(settle([&] { return view->sidebar()->visibleRegion().isEmpty(); }));
  const std::vector<bool> hidden = rowsShowing(view->sidebar());
  EXPECT_EQ(std::count(hidden.begin(), hidden.end(), true), 0);

  view->setSelectedTab(SettingsView::notifications);
  ASSERT_TRUE(settle([&] { return notifications->isVisible(); }));
  EXPECT_EQ(rowsShowing(notifications), all);
}

class FileDropAccessibility : public DeviceTabFixture {
 protected:
  FileDropAccessibility() : DeviceTabFixture(SettingsView::fileDrop) {}
};

TEST_F(FileDropAccessibility, AFinishedFileOffersShowInFolderInsideItsRow) {
  FileTransferRecord record;
  record.id = makeUuid();
  record.fileName = "photo.jpg";
  record.fileSize = 1'500'000;
  record.date = std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000));
  record.progress = 1;
  record.isCompleted = true;
  record.url = (downloads / "photo.jpg").string();
  store->addFileTransfer(record);
  auto* list = view->tabWidget(SettingsView::fileDrop)->findChild<QListView*>();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(settle([&] { return list->model()->rowCount() == 1; }));

  const auto tree = windowTree(window.get());
  const std::vector<std::string> rows = accessibleRows(list);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_NE(rows[0].find("photo.jpg"), std::string::npos);
  EXPECT_EQ(count(tree, QAccessible::ListItem, QString::fromStdString(rows[0])), 1);
  ASSERT_EQ(count(tree, QAccessible::Button, QStringLiteral("Show in Folder")), 1);
  for (const Node& node : tree) {
    if (node.name != QStringLiteral("Show in Folder")) continue;
    ASSERT_NE(itemAbove(tree, node.interface), nullptr);
    node.interface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  }
  ASSERT_TRUE(settle([&] { return !workspace.revealed.empty(); }));
  EXPECT_EQ(workspace.revealed.front(), downloads / "photo.jpg");
}

class ClipboardAccessibility : public DeviceTabFixture {
 protected:
  ClipboardAccessibility() : DeviceTabFixture(SettingsView::clipboard) {}
};

TEST_F(ClipboardAccessibility, EachTextAndItsCopyButtonAreInsideItsRow) {
  store->addClipboard("first <b>text</b>");
  store->addClipboard("second\ntext");
  auto* list = view->tabWidget(SettingsView::clipboard)->findChild<QListView*>();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(settle([&] { return list->model()->rowCount() == 2; }));

  const auto tree = windowTree(window.get());
  const std::vector<std::string> rows = accessibleRows(list);
  ASSERT_EQ(rows.size(), 2u);
  for (const auto& row : rows) EXPECT_EQ(count(tree, QAccessible::ListItem, QString::fromStdString(row)), 1) << row;
  EXPECT_EQ(count(tree, QAccessible::Button, QStringLiteral("Copy to Clipboard")), 2);
  for (const QString& text : {QStringLiteral("first <b>text</b>"), QStringLiteral("second\ntext")}) {
    int labels = 0;
    for (const Node& node : tree) {
      if (node.role != QAccessible::StaticText || node.name != text) continue;
      ++labels;
      EXPECT_NE(itemAbove(tree, node.interface), nullptr) << text.toStdString();
    }
    EXPECT_EQ(labels, 1) << text.toStdString();
  }
}

}  // namespace
