#include "RemoteTabFixture.h"
#include "XTestKeyboard.h"

#include "support/qt/Screenshots.h"
#include "window/tabs/remote/ReflowingColumns.h"

namespace {

// What the keyboard reaches on the Remote tab, in the order Ctrl+Tab should visit it.
std::vector<QAbstractButton*> buttonsInScreenOrder(RemoteTab* tab, bool withWarning) {
  std::vector<QAbstractButton*> buttons;
  if (withWarning) {
    buttons.push_back(tab->accessibilityWarningSection()->openSettingsButton());
    buttons.push_back(tab->accessibilityWarningSection()->refreshButton());
  }
  for (std::size_t index = 0; index < RemoteButton::all().size(); ++index) buttons.push_back(tab->button(index));
  return buttons;
}

QString nameOf(QWidget* widget) {
  if (widget == nullptr) return QStringLiteral("(nothing)");
  return widget->accessibleName().isEmpty() ? widget->objectName() : widget->accessibleName();
}

// Whether the widget lies wholly inside the page's visible area.
bool insideViewport(QScrollArea* page, QWidget* widget) {
  const QRect shown(widget->mapTo(page->viewport(), QPoint(0, 0)), widget->size());
  return page->viewport()->rect().contains(shown);
}

TEST_F(RemoteTabWithPhone, TheSidebarKeepsItsArrowsAndTabLeadsIntoThePageSendingNothing) {
  openWindow();
  QListView* sidebar = view->sidebar();
  focusOn(sidebar);
  press(Qt::Key_Down);
  EXPECT_EQ(view->shownTab(), SettingsView::clipboard);
  press(Qt::Key_Up);
  EXPECT_EQ(view->shownTab(), SettingsView::remote);
  press(Qt::Key_Space);
  EXPECT_TRUE(sidebar->hasFocus());
  expectNothingBeforeHome("arrows and Space in the sidebar");

  press(Qt::Key_Tab);
  EXPECT_TRUE(tab()->page()->hasFocus()) << nameOf(QApplication::focusWidget()).toStdString();
  EXPECT_TRUE(reportsFocus(tab()->page()));
  EXPECT_EQ(tab()->page()->accessibleName(), QStringLiteral("Remote"));
  expectNothingBeforeHome("Tab from the sidebar");
  press(Qt::Key_Down);
  EXPECT_EQ(next(), (Command{"nav_command", "dpad_down"}));
  EXPECT_EQ(view->shownTab(), SettingsView::remote);
}

TEST_F(RemoteTabWithPhone, CtrlTabWalksEveryButtonInScreenOrderAndOutOfThePageAndCtrlShiftTabWalksBack) {
  openWindow(false, {800, 500});
  const std::vector<QAbstractButton*> expected = buttonsInScreenOrder(tab(), true);
  QScrollArea* page = tab()->page();

  std::vector<QWidget*> visited;
  for (std::size_t step = 0; step <= expected.size(); ++step) {
    press(Qt::Key_Tab, Qt::ControlModifier);
    QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr || !tab()->isAncestorOf(focused)) break;
    visited.push_back(focused);
    EXPECT_TRUE(reportsFocus(focused)) << nameOf(focused).toStdString();
    // The page scrolls to the focused button, at the window's smallest size too.
    EXPECT_TRUE(insideViewport(page, focused)) << nameOf(focused).toStdString();
  }
  ASSERT_EQ(visited.size(), expected.size());
  for (std::size_t index = 0; index < expected.size(); ++index) {
    EXPECT_EQ(visited[index], expected[index]) << index << ": " << nameOf(visited[index]).toStdString() << " for "
                                               << nameOf(expected[index]).toStdString();
  }
  // Past the last button the focus has left the tab.
  EXPECT_FALSE(tab()->isAncestorOf(QApplication::focusWidget()));

  focusOn(expected.back());
  std::vector<QWidget*> back;
  for (std::size_t step = 0; step <= expected.size() + 1; ++step) {
    press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr || !tab()->isAncestorOf(focused)) break;
    back.push_back(focused);
  }
  std::vector<QWidget*> reversed(expected.rbegin() + 1, expected.rend());
  reversed.push_back(page);
  EXPECT_EQ(back, reversed);
  expectNothingBeforeHome("Ctrl+Tab and Ctrl+Shift+Tab");
}

TEST_F(RemoteTabWithPhone, KeysTypedOnTheXServerMoveTheFocusInAndThroughThePage) {
  openWindow();
  XTestKeyboard keyboard;
  ASSERT_TRUE(keyboard.isOpen());
  auto focusReaches = [&](QWidget* widget) { return processEventsUntil([&] { return widget->hasFocus(); }); };

  ASSERT_TRUE(keyboard.type({"Control_L"}, "Tab"));
  EXPECT_TRUE(focusReaches(tab()->button(0))) << nameOf(QApplication::focusWidget()).toStdString();
  ASSERT_TRUE(keyboard.type({"Control_L"}, "Tab"));
  EXPECT_TRUE(focusReaches(tab()->button(1))) << nameOf(QApplication::focusWidget()).toStdString();
  ensureActive();
  ASSERT_TRUE(keyboard.type({"Control_L", "Shift_L"}, "Tab"));
  EXPECT_TRUE(focusReaches(tab()->button(0))) << nameOf(QApplication::focusWidget()).toStdString();
  ASSERT_TRUE(keyboard.type({}, "Return"));
  // The key travels through the X server: Qt reads it while the test waits for the phone to hear it.
  processEventsUntil([&] { return phone.pendingMessages() > 0; }, std::chrono::seconds(5));
  EXPECT_EQ(next(std::chrono::milliseconds(100)), (Command{"media_command", "prev"}));

  focusOn(view->sidebar());
  ASSERT_TRUE(keyboard.type({}, "Down"));
  EXPECT_TRUE(processEventsUntil([&] { return view->shownTab() == SettingsView::clipboard; }));
  ASSERT_TRUE(keyboard.type({}, "Up"));
  EXPECT_TRUE(processEventsUntil([&] { return view->shownTab() == SettingsView::remote; }));
  ASSERT_TRUE(keyboard.type({}, "Tab"));
  EXPECT_TRUE(focusReaches(tab()->page())) << nameOf(QApplication::focusWidget()).toStdString();
  expectNothingBeforeHome("focus moves typed through X");
}

TEST_F(RemoteTabWithPhone, AtTheSmallestWindowTheCardsReflowAndEveryControlCanBeScrolledTo) {
  openWindow(false, {800, 500});
  QScrollArea* page = tab()->page();
  // Nothing is wider than the page: no sideways scrolling, nothing under the scroll bar.
  EXPECT_LE(page->widget()->width(), page->viewport()->width());
  EXPECT_FALSE(page->horizontalScrollBar()->isVisible());
  auto* description = tab()->accessibilityWarningSection()->findChild<QLabel*>(
      QStringLiteral("remote.accessibilityWarning.description"));
  ASSERT_NE(description, nullptr);
  EXPECT_LE(description->mapTo(page->viewport(), QPoint(0, 0)).x() + description->width(), page->viewport()->width());
  // Wrapped whole: the label is as high as its text at its width.
  EXPECT_GE(description->height(), description->heightForWidth(description->width()));
  ASSERT_TRUE(view->grab().save(screenshotPath(QStringLiteral("remote-tab-800x500.png")), "PNG"));

  std::vector<QWidget*> controls;
  for (QAbstractButton* button : buttonsInScreenOrder(tab(), true)) controls.push_back(button);
  for (QLabel* label : page->widget()->findChildren<QLabel*>()) controls.push_back(label);
  for (QWidget* control : controls) {
    if (!control->isVisibleTo(page)) continue;
    page->ensureWidgetVisible(control, 0, 0);
    settleUntil();
    EXPECT_TRUE(insideViewport(page, control))
        << nameOf(control).toStdString() << " " << control->metaObject()->className();
  }

  // Given room, the columns stand side by side again.
  view->resize(1300, 800);
  settleUntil(fakes.mainQueue);
  for (ReflowingColumns* columns : page->findChildren<ReflowingColumns*>()) {
    EXPECT_EQ(columns->columnsPerLine(),
              columns->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size() -
                  (columns->findChildren<QFrame*>(QString(), Qt::FindDirectChildrenOnly).size()));
  }
}

}  // namespace
