#include "TrayFixture.h"

#include <QGuiApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>

namespace {

class ScaledWindow : public TrayFixture {};

TEST_F(ScaledWindow, TheWindowNeverAsksForMoreThanTheScreenAndOpensWhole) {
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_EQ(screen->devicePixelRatio(), 2.0) << "QT_SCALE_FACTOR=2 is not in force";
  const QRect available = screen->availableGeometry();
  // The test display is smaller than the window's unscaled minimum in logical pixels.
  ASSERT_TRUE(available.width() < 800 || available.height() < 500) << available.width() << "x" << available.height();

  AppDelegateProbe::showSettings(*delegate, 4);
  QMainWindow* window = delegate->settingsWindow();
  ASSERT_TRUE(processEventsUntil([&] { return window->isVisible(); }));
  settleUntil();
  EXPECT_LE(window->minimumWidth(), available.width());
  EXPECT_LE(window->minimumHeight(), available.height());
  EXPECT_TRUE(available.contains(window->frameGeometry()))
      << window->frameGeometry().x() << "," << window->frameGeometry().y() << " " << window->frameGeometry().width()
      << "x" << window->frameGeometry().height();
  // The content is never squeezed below what it needs: what the window cannot hold scrolls, and a
  // scroll bar leads to every part of it.
  SettingsView* view = settingsView();
  auto* scroller = qobject_cast<QScrollArea*>(window->centralWidget());
  ASSERT_NE(scroller, nullptr);
  for (const auto tab : {SettingsView::call, SettingsView::remote, SettingsView::settings, SettingsView::sms,
                         SettingsView::fileDrop, SettingsView::notifications, SettingsView::clipboard,
                         SettingsView::info}) {
    view->setSelectedTab(tab);
    settleUntil();
    const QSize needed = view->minimumSizeHint();
    EXPECT_GE(view->width(), needed.width()) << SettingsView::tabTitle(tab);
    EXPECT_GE(view->height(), needed.height()) << SettingsView::tabTitle(tab);
    EXPECT_EQ(scroller->horizontalScrollBar()->maximum(), std::max(0, view->width() - scroller->viewport()->width()))
        << SettingsView::tabTitle(tab);
  }
  view->setSelectedTab(SettingsView::call);
  settleUntil();
  saveScreenshot(*window, QStringLiteral("main-window-scale-2.png"));
}

}  // namespace
