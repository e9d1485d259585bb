#include "app/callpanels/ActiveCallBanner.h"
#include "app/callpanels/CallPanel.h"
#include "app/callpanels/CallPanels.h"
#include "app/callpanels/IncomingCallBanner.h"
#include "app/callpanels/SymbolCircle.h"
#include "platform/InProcessNotifications.h"
#include "state/HistoryStore.h"
#include "support/FakeServices.h"
#include "support/qt/QtWait.h"
#include "support/qt/Screenshots.h"
#include "ui/app/X11Probe.h"
#include "ui/app/callpanels/ObservingCallPanels.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

// What the X server shows where the panel is, as the user sees it.
QImage onScreen(CallPanel* panel) {
  const QPoint at = panel->pos();
  return QGuiApplication::primaryScreen()
      ->grabWindow(0, at.x(), at.y(), panel->width(), panel->height())
      .toImage();
}

QPoint inPanel(const QWidget* child, const QWidget* panel, QPoint offset = {}) {
  return child->mapTo(panel, child->rect().center() + offset);
}

bool close(QColor a, QColor b, int tolerance = 40) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

class CallPanelScreenshots : public ::testing::Test {
 protected:
  void SetUp() override {
    panels = observingCallPanels(store);
  }
  void TearDown() override {
    panels.reset();
    settle([] { return true; });
  }
  bool settle(const std::function<bool()>& done) { return settleUntil(services.mainQueue, done); }
  // Waits until the panel is mapped and its pixels have reached the screen.
  void waitUntilDrawn(CallPanel* panel, QPoint probe, QColor expected) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    EXPECT_TRUE(processEventsUntil([&] { return close(onScreen(panel).pixelColor(probe), expected); }));
  }

  FakeServices services;
  std::shared_ptr<HistoryStore> store = std::make_shared<HistoryStore>();
  std::unique_ptr<CallPanels> panels;
};

TEST_F(CallPanelScreenshots, BothPanelsAsTheyShowOnAScreenWithoutCompositor) {
  store->incomingCallInfo.set(IncomingCallInfo("+49 151 2345678", std::string("Alice Example")));
  ASSERT_TRUE(settle([&] { return panels->incomingCallWindow() != nullptr; }));
  CallPanel* incoming = panels->incomingCallWindow();
  auto* banner = qobject_cast<IncomingCallBanner*>(incoming->content());
  ASSERT_NE(banner, nullptr);
  const QPoint acceptRing = inPanel(banner->acceptButton(), incoming, QPoint(12, 0));
  waitUntilDrawn(incoming, acceptRing, QColor(52, 199, 89));

  const QImage incomingShot = onScreen(incoming);
  ASSERT_TRUE(incomingShot.save(screenshotPath("incoming-call-panel.png")));
  EXPECT_TRUE(close(incomingShot.pixelColor(inPanel(banner->declineButton(), incoming, QPoint(12, 0))),
                    QColor(255, 59, 48)));
  // The corner lies outside the rounded shape: the desktop shows there, not the panel's colour.
  const QColor panelColour = incoming->palette().color(QPalette::Window);
  EXPECT_FALSE(close(incomingShot.pixelColor(0, 0), panelColour, 8));
  EXPECT_TRUE(close(incomingShot.pixelColor(175, 5), panelColour, 8));

  platform::InProcessNotifications::defaultCenter().post(
      "PrepareActiveCall",
      std::map<std::string, std::string>{{"number", "+49 151 2345678"}, {"name", "Alice Example"}});
  ASSERT_TRUE(settle([&] { return panels->activeCallWindow() != nullptr; }));
  store->incomingCallInfo.set(std::nullopt);
  ASSERT_TRUE(settle([&] { return panels->incomingCallWindow() == nullptr; }));
  CallPanel* bar = panels->activeCallWindow();
  auto* active = qobject_cast<ActiveCallBanner*>(bar->content());
  ASSERT_NE(active, nullptr);
  platform::InProcessNotifications::defaultCenter().post("CallDurationUpdated", std::int64_t{754});
  const QPoint hangupRing = inPanel(active->hangupButton(), bar, QPoint(12, 0));
  waitUntilDrawn(bar, hangupRing, QColor(255, 59, 48));
  ASSERT_TRUE(onScreen(bar).save(screenshotPath("active-call-bar.png")));

  QTest::mouseClick(active->muteButton(), Qt::LeftButton);
  const QPoint muteRing = inPanel(active->muteButton(), bar, QPoint(12, 0));
  waitUntilDrawn(bar, muteRing, QColor(0, 122, 255));
  ASSERT_TRUE(onScreen(bar).save(screenshotPath("active-call-bar-muted.png")));
}

TEST_F(CallPanelScreenshots, BothPanelsTranslucentAsACompositorBlendsThem) {
  x11probe::CompositorSelection compositor;
  ASSERT_TRUE(compositor.owned());
  store->incomingCallInfo.set(IncomingCallInfo("0170 1234567", std::nullopt));
  platform::InProcessNotifications::defaultCenter().post("PrepareActiveCall", std::string("0170 1234567"));
  ASSERT_TRUE(settle([&] { return panels->incomingCallWindow() && panels->activeCallWindow(); }));

  for (auto [panel, file] : {std::pair{panels->incomingCallWindow(), "incoming-call-panel-translucent.png"},
                             std::pair{panels->activeCallWindow(), "active-call-bar-translucent.png"}}) {
    ASSERT_TRUE(panel->isTranslucent());
    const QImage image = panel->grab().toImage();
    ASSERT_TRUE(image.save(screenshotPath(file)));
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);  // rounded corner: nothing painted
    const int alpha = image.pixelColor(175, 5).alpha();
    EXPECT_GT(alpha, 180);  // the strip itself is see-through but mostly covering
    EXPECT_LT(alpha, 255);
  }
}

}  // namespace
