#include "ui/app/TrayFixture.h"
#include "ui/app/X11Probe.h"

#include "window/sidebar/SidebarModel.h"

#include <QAccessible>
#include <QApplication>
#include <QListView>
#include <QScrollArea>
#include <QTest>

#include <string>
#include <vector>

namespace {

// The main window of a delegate of its own, shown and active.
class WindowKeyboard : public TrayFixture {
 protected:
  void SetUp() override {
    TrayFixture::SetUp();
    AppDelegateProbe::showSettings(*delegate, 4);
    window = delegate->settingsWindow();
    view = settingsView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    x11probe::focus(x11probe::windowOf(window));
    ASSERT_TRUE(processEventsUntil([&] { return window->isActiveWindow(); }));
  }

  // A key typed into the window, delivered to whatever has the focus.
  void type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(window->windowHandle(), key, modifiers);
    QCoreApplication::processEvents();
  }

  void focusSidebar() {
    view->sidebar()->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(processEventsUntil([&] { return view->sidebar()->hasFocus(); }));
  }

  static QString spokenName(QWidget* widget) {
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
    return node != nullptr ? node->text(QAccessible::Name) : QString();
  }

  QMainWindow* window = nullptr;
  SettingsView* view = nullptr;
};

TEST_F(WindowKeyboard, SidebarArrowsMoveThroughEveryRowWhateverTabIsShown) {
  const int rows = view->sidebar()->model()->rowCount();
  for (int start = 0; start < rows; ++start) {
    view->setSelectedTab(SidebarModel::tabForRow(start));
    focusSidebar();
    for (int row = start + 1; row < rows; ++row) {
      type(Qt::Key_Down);
      ASSERT_EQ(view->shownTab(), SidebarModel::tabForRow(row)) << "Down from row " << row - 1;
      ASSERT_TRUE(view->sidebar()->hasFocus()) << "row " << row;
    }
    for (int row = rows - 2; row >= 0; --row) {
      type(Qt::Key_Up);
      ASSERT_EQ(view->shownTab(), SidebarModel::tabForRow(row)) << "Up from row " << row + 1;
      ASSERT_TRUE(view->sidebar()->hasFocus()) << "row " << row;
    }
  }
}

TEST_F(WindowKeyboard, TabWalksEachTabsControlsAndEveryStopHasANameAndCanBeSeen) {
  for (int row = 0; row < view->sidebar()->model()->rowCount(); ++row) {
    const auto tab = SidebarModel::tabForRow(row);
    view->setSelectedTab(tab);
    focusSidebar();
    QWidget* page = view->tabWidget(static_cast<SettingsView::Tab>(tab));
    std::vector<QWidget*> stops;
    for (int step = 0; step < 80; ++step) {
      type(Qt::Key_Tab);
      QWidget* focused = QApplication::focusWidget();
      if (focused == nullptr || focused == view->sidebar() || !page->isAncestorOf(focused)) break;
      stops.push_back(focused);
      // Not a scrolling page without a name, nor a control out of sight.
      EXPECT_FALSE(spokenName(focused).isEmpty())
          << SettingsView::tabTitle(static_cast<SettingsView::Tab>(tab)) << ": " << focused->metaObject()->className()
          << " " << focused->objectName().toStdString();
      EXPECT_TRUE(focused->isVisible()) << focused->metaObject()->className();
      // The Remote tab keeps Tab for the phone once the focus is in its page.
      if (tab == SettingsView::remote) break;
    }
    for (QScrollArea* scroll : page->findChildren<QScrollArea*>()) {
      if (scroll->accessibleName().isEmpty()) {
        EXPECT_EQ(std::count(stops.begin(), stops.end(), scroll), 0)
            << "an unnamed scrolling page on " << SettingsView::tabTitle(static_cast<SettingsView::Tab>(tab));
      }
    }
  }
}

}  // namespace
