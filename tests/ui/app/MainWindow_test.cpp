#include "TrayFixture.h"

#include "support/qt/QtWait.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QSystemTrayIcon>

namespace {

class MainWindow : public TrayFixture {};

TEST_F(MainWindow, IsBuiltOnceWithItsPropertiesAndCentred) {
  AppDelegateProbe::showSettings(*delegate, 2);
  QMainWindow* window = delegate->settingsWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_NE(settingsView(), nullptr);
  EXPECT_EQ(settingsView()->history(), store);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Tessaro Settings"));
  EXPECT_EQ(window->size(), QSize(850, 550));
  EXPECT_EQ(window->minimumSize(), QSize(800, 500));
  EXPECT_FALSE(window->testAttribute(Qt::WA_DeleteOnClose));
  const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
  EXPECT_LE((window->geometry().center() - screenCentre).manhattanLength(), 40);
  ASSERT_TRUE(processEventsUntil([&] { return window->isVisible(); }));
  saveScreenshot(*window, QStringLiteral("main-window.png"));

  // Moved by the user, closed, reopened from the menu: the same window where the user left it.
  window->move(window->pos() + QPoint(-60, -30));
  const QPoint moved = window->pos();
  window->close();
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(workspace.activationPolicy(), platform::Workspace::ActivationPolicy::accessory);
  AppDelegateProbe::showSettings(*delegate, 5);
  EXPECT_EQ(delegate->settingsWindow(), window);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->pos(), moved);
  EXPECT_EQ(settingsView()->shownTab(), SettingsView::fileDrop);
}

TEST_F(MainWindow, KeepsItsViewAcrossCloseAndReopen) {
  AppDelegateProbe::showSettings(*delegate, 0);
  SettingsView* view = settingsView();
  view->setProperty("typedText", QStringLiteral("half a message"));
  delegate->settingsWindow()->close();
  EXPECT_TRUE(delegate->applicationShouldHandleReopen());
  EXPECT_EQ(settingsView(), view);
  EXPECT_EQ(view->property("typedText").toString(), QStringLiteral("half a message"));
}

TEST_F(MainWindow, ReopenShowsTheStoredTabOnlyWhenTheWindowIsAbsentOrHidden) {
  defaults.setInteger("selectedSettingsTab", 6);
  EXPECT_TRUE(delegate->applicationShouldHandleReopen());  // absent: built and shown
  ASSERT_NE(delegate->settingsWindow(), nullptr);
  EXPECT_TRUE(delegate->settingsWindow()->isVisible());
  EXPECT_EQ(settingsView()->shownTab(), SettingsView::clipboard);
  EXPECT_EQ(regularPolicies(), 1);

  EXPECT_TRUE(delegate->applicationShouldHandleReopen());  // visible: nothing new
  EXPECT_EQ(regularPolicies(), 1);

  delegate->settingsWindow()->close();
  defaults.setInteger("selectedSettingsTab", 1);
  EXPECT_TRUE(delegate->applicationShouldHandleReopen());  // hidden: shown at the stored tab
  EXPECT_EQ(regularPolicies(), 2);
  EXPECT_TRUE(delegate->settingsWindow()->isVisible());
  EXPECT_EQ(settingsView()->shownTab(), SettingsView::notifications);
}

TEST_F(MainWindow, AMinimisedWindowCountsAsNotShownAndEveryWayBackRestoresIt) {
  AppDelegateProbe::showSettings(*delegate, 0);
  QMainWindow* window = delegate->settingsWindow();
  ASSERT_TRUE(processEventsUntil([&] { return window->isVisible(); }));

  window->showMinimized();
  ASSERT_TRUE(window->isMinimized());
  defaults.setInteger("selectedSettingsTab", 6);
  EXPECT_TRUE(delegate->applicationShouldHandleReopen());  // tessaro started again
  EXPECT_FALSE(window->isMinimized());
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(settingsView()->shownTab(), SettingsView::clipboard);
  EXPECT_EQ(regularPolicies(), 2);

  window->showMinimized();
  AppDelegateProbe::showSettings(*delegate, 5);  // a menu row or tessaro --send
  EXPECT_FALSE(window->isMinimized());
  EXPECT_EQ(delegate->settingsWindow(), window);
  EXPECT_EQ(settingsView()->shownTab(), SettingsView::fileDrop);
}

TEST_F(MainWindow, NeverStoredTabReopensAtSettings) {
  EXPECT_TRUE(delegate->applicationShouldHandleReopen());
  EXPECT_EQ(defaults.integer("selectedSettingsTab"), 0);
  EXPECT_EQ(settingsView()->shownTab(), SettingsView::settings);
}

TEST_F(MainWindow, TabsOutsideTheTableShowCallAndAreStoredAsGiven) {
  for (const std::int64_t tab : {42, -1, 8}) {
    AppDelegateProbe::showSettings(*delegate, tab);
    EXPECT_EQ(defaults.integer("selectedSettingsTab"), tab);
    EXPECT_EQ(settingsView()->shownTab(), SettingsView::call) << tab;
  }
}

TEST_F(MainWindow, OpenWindowFollowsWritesOfTheTabKey) {
  AppDelegateProbe::showSettings(*delegate, 0);
  for (const std::int64_t tab : {3, 7, 42, 1}) {
    defaults.setInteger("selectedSettingsTab", tab);
    EXPECT_EQ(settingsView()->shownTab(), SettingsView::tabFor(tab));
  }
}

TEST_F(MainWindow, WithoutATrayHostTheWindowCarriesTheMenu) {
  ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()) << "the test display has no tray host";
  buildStatusMenu();
  AppDelegateProbe::showSettings(*delegate, 0);
  QMenuBar* bar = delegate->settingsWindow()->menuBar();
  ASSERT_EQ(bar->actions().size(), 1);
  EXPECT_EQ(bar->actions().front()->text(), QStringLiteral("Tessaro"));
  EXPECT_EQ(bar->actions().front()->menu(), delegate->menu());
  ASSERT_TRUE(processEventsUntil([&] { return delegate->settingsWindow()->isVisible(); }));
  saveScreenshot(*delegate->settingsWindow(), QStringLiteral("main-window-with-menu.png"));
}

}  // namespace
