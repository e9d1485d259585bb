#include "app/callpanels/ActiveCallBanner.h"
#include "app/callpanels/CallPanel.h"
#include "app/callpanels/CallPanels.h"
#include "app/callpanels/IncomingCallBanner.h"
#include "app/callpanels/PanelPlacement.h"
#include "app/callpanels/SymbolCircle.h"
#include "app/callpanels/X11Desktop.h"
#include "platform/InProcessNotifications.h"
#include "state/HistoryStore.h"
#include "support/FakeServices.h"
#include "support/LogCapture.h"
#include "support/WebSocketServerProbe.h"
#include "support/qt/QtWait.h"
#include "ui/app/X11Probe.h"
#include "ui/app/callpanels/ObservingCallPanels.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Dictionary = std::map<std::string, std::string>;

class CallPanelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    panels = observingCallPanels(store);
    settle();
  }

  void TearDown() override {
    WebSocketServerProbe::observeCommands(WebSocketServer::shared(), nullptr);
    panels.reset();
    settle();
  }

  // Runs the main queue and Qt's events until `done` holds.
  bool settle(const std::function<bool()>& done = [] { return true; }) {
    return settleUntil(services.mainQueue, done);
  }

  static QPoint expectedSpot() {
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    return {available.x() + available.width() - 370, available.y() + 20};
  }

  // Shows a plain window of ours and waits until it has the keyboard focus.
  std::unique_ptr<QWidget> focusedWindow() {
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle("Somebody else's work");
    window->setGeometry(100, 100, 400, 300);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    x11probe::focus(x11probe::windowOf(window.get()));
    EXPECT_TRUE(processEventsUntil([&] {
      return QGuiApplication::focusWindow() == window->windowHandle() &&
             QGuiApplication::applicationState() == Qt::ApplicationActive;
    }));
    return window;
  }

  static bool mapped(CallPanel* panel) {
    return panel != nullptr && x11probe::isViewable(x11probe::windowOf(panel));
  }

  void ring(const std::string& number, std::optional<std::string> name) {
    store->incomingCallInfo.set(IncomingCallInfo(number, std::move(name)));
  }

  IncomingCallBanner* incomingBanner() const {
    return panels->incomingCallWindow()
               ? qobject_cast<IncomingCallBanner*>(panels->incomingCallWindow()->content())
               : nullptr;
  }
  ActiveCallBanner* activeBanner() const {
    return panels->activeCallWindow() ? qobject_cast<ActiveCallBanner*>(panels->activeCallWindow()->content())
                                      : nullptr;
  }

  FakeServices services;
  LogCapture log;
  std::shared_ptr<HistoryStore> store = std::make_shared<HistoryStore>();
  std::unique_ptr<CallPanels> panels;
  platform::InProcessNotifications& center = platform::InProcessNotifications::defaultCenter();
};

TEST_F(CallPanelsTest, AtLaunchTheAbsentCallIsReportedOnceAndNothingOpens) {
  EXPECT_EQ(log.linesStartingWith("[AppDelegate]"),
            std::vector<std::string>{"[AppDelegate] Incoming call cleared"});
  EXPECT_EQ(panels->incomingCallWindow(), nullptr);
  EXPECT_EQ(panels->activeCallWindow(), nullptr);
}

TEST_F(CallPanelsTest, ARingOpensTheBannerTopRightAboveEverythingWithoutTakingTheFocus) {
  auto other = focusedWindow();
  QWindow* focusBefore = QGuiApplication::focusWindow();
  const xcb_window_t xFocusBefore = x11probe::inputFocus();

  ring("555 123", "Alice");
  // The reaction runs in a later turn of the main queue, not inside the write.
  EXPECT_EQ(panels->incomingCallWindow(), nullptr);
  ASSERT_TRUE(settle([&] { return mapped(panels->incomingCallWindow()); }));
  CallPanel* panel = panels->incomingCallWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
  settle();

  EXPECT_TRUE(log.contains("[AppDelegate] Incoming call detected: 555 123"));
  ASSERT_NE(incomingBanner(), nullptr);
  EXPECT_EQ(incomingBanner()->title(), QStringLiteral("Alice"));
  EXPECT_EQ(panel->size(), QSize(350, 80));
  EXPECT_EQ(panel->pos(), expectedSpot());
  EXPECT_EQ(x11probe::positionOnRoot(x11probe::windowOf(panel)), expectedSpot());
  // Override-redirect: no window manager decorates, places, stacks or focuses it.
  EXPECT_EQ(x11probe::isOverrideRedirect(x11probe::windowOf(panel)), true);
  // Above the focused window (other test programs on this display may map windows of their own).
  const auto stack = x11probe::stacking();
  const auto panelAt = std::find(stack.begin(), stack.end(), x11probe::windowOf(panel));
  const auto otherAt = std::find(stack.begin(), stack.end(), x11probe::windowOf(other.get()));
  ASSERT_NE(panelAt, stack.end());
  ASSERT_NE(otherAt, stack.end());
  EXPECT_GT(panelAt, otherAt);

  EXPECT_EQ(QGuiApplication::focusWindow(), focusBefore);
  EXPECT_EQ(x11probe::inputFocus(), xFocusBefore);
  EXPECT_FALSE(panel->isActiveWindow());
}

TEST_F(CallPanelsTest, WithAnotherApplicationFocusedThePanelGoesToItsScreenAndLeavesItTheFocus) {
  x11probe::ForeignWindow editor(200, 150, 500, 300);
  ASSERT_TRUE(processEventsUntil([&] { return x11probe::isViewable(editor.window()); }));
  editor.focus();
  ASSERT_TRUE(processEventsUntil([] { return QGuiApplication::focusWindow() == nullptr; }));

  EXPECT_EQ(X11Desktop::focusedWindowGeometry(), QRect(200, 150, 500, 300));
  EXPECT_EQ(PanelPlacement::focusedScreen(), QGuiApplication::primaryScreen());

  ring("555", std::nullopt);
  ASSERT_TRUE(settle([&] { return mapped(panels->incomingCallWindow()); }));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(panels->incomingCallWindow()));
  settle();
  EXPECT_EQ(panels->incomingCallWindow()->pos(), expectedSpot());
  EXPECT_EQ(x11probe::inputFocus(), editor.window());
  EXPECT_EQ(QGuiApplication::focusWindow(), nullptr);
}

TEST_F(CallPanelsTest, NoFocusedWindowMeansThePrimaryScreen) {
  x11probe::focusNothing();
  ASSERT_TRUE(processEventsUntil([] { return QGuiApplication::focusWindow() == nullptr; }));
  EXPECT_EQ(X11Desktop::focusedWindowGeometry(), std::nullopt);
  EXPECT_EQ(PanelPlacement::focusedScreen(), QGuiApplication::primaryScreen());
  EXPECT_EQ(PanelPlacement::topRight(QSize(350, 80), nullptr), QPoint(0, 0));
}

TEST_F(CallPanelsTest, ASecondRingReplacesTheContentAndKeepsWhereTheUserDraggedThePanel) {
  auto other = focusedWindow();
  ring("555", "Alice");
  ASSERT_TRUE(settle([&] { return mapped(panels->incomingCallWindow()); }));
  CallPanel* panel = panels->incomingCallWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
  const QPoint start = panel->pos();

  // Drag by the text area, which is background, not a button.
  QWindow* focusBefore = QGuiApplication::focusWindow();
  ASSERT_EQ(focusBefore, other->windowHandle());
  QWindow* window = panel->windowHandle();
  QTest::mousePress(window, Qt::LeftButton, {}, QPoint(120, 40));
  QTest::mouseMove(window, QPoint(80, 50));
  // The panel has followed the pointer, which is over the same spot of the panel again.
  QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(120, 40));
  const QPoint dragged = start + QPoint(-40, 10);
  EXPECT_EQ(panel->pos(), dragged);
  EXPECT_EQ(QGuiApplication::focusWindow(), focusBefore);  // pressing it does not activate it
  EXPECT_TRUE(
      processEventsUntil([&] { return x11probe::positionOnRoot(x11probe::windowOf(panel)) == dragged; }));

  ring("0170 99", "Bob");
  ASSERT_TRUE(settle([&] { return incomingBanner() && incomingBanner()->title() == "Bob"; }));
  EXPECT_EQ(panels->incomingCallWindow(), panel);
  EXPECT_EQ(panel->pos(), dragged);
  EXPECT_EQ(incomingBanner()->detail(), QStringLiteral("0170 99"));
  EXPECT_EQ(log.linesStartingWith("[AppDelegate] Incoming call detected: ").size(), 2u);
  EXPECT_TRUE(mapped(panel));
}

TEST_F(CallPanelsTest, AcceptPostsTheCallThenClearsItSoTheBarOpensBeforeTheBannerCloses) {
  std::vector<std::string> events;
  std::vector<std::pair<bool, bool>> panelsWhenBarOpened;
  const auto observer = center.addObserver("PrepareActiveCall", [&](const std::any& object) {
    const auto* dictionary = std::any_cast<Dictionary>(&object);
    ASSERT_NE(dictionary, nullptr);
    events.push_back("prepare " + dictionary->at("number") + "/" + dictionary->at("name"));
    // Queued right after the bar's own reaction: sees the bar open and the banner still up.
    services.mainQueue.async([&] {
      panelsWhenBarOpened.emplace_back(panels->activeCallWindow() != nullptr,
                                       panels->incomingCallWindow() != nullptr);
    });
  });
  auto subscription = store->incomingCallInfo.subscribe(
      [&](const auto& value) { events.push_back(value ? "ring" : "clear"); });
  WebSocketServerProbe::observeCommands(WebSocketServer::shared(),
                                        [&](const std::string& text) { events.push_back(text); });
  events.clear();

  ring("555 123", std::nullopt);
  ASSERT_TRUE(settle([&] { return incomingBanner() != nullptr; }));
  QTest::mouseClick(incomingBanner()->acceptButton(), Qt::LeftButton);

  EXPECT_EQ(events,
            (std::vector<std::string>{"ring", R"({"action":"answer_call"})", "prepare 555 123/", "clear"}));
  EXPECT_FALSE(store->incomingCallInfo.get().has_value());
  // Nothing has reacted yet: each reaction is a later turn.
  EXPECT_NE(panels->incomingCallWindow(), nullptr);
  EXPECT_EQ(panels->activeCallWindow(), nullptr);

  ASSERT_TRUE(settle([&] { return panels->incomingCallWindow() == nullptr; }));
  EXPECT_EQ(panelsWhenBarOpened, (std::vector<std::pair<bool, bool>>{{true, true}}));
  ASSERT_NE(activeBanner(), nullptr);
  EXPECT_EQ(activeBanner()->title(), QStringLiteral("555 123"));
  EXPECT_EQ(panels->activeCallWindow()->pos(), expectedSpot());
  center.removeObserver(observer);
}

TEST_F(CallPanelsTest, DeclineClearsTheCallAndClosesTheBannerWithoutABar) {
  std::vector<std::string> events;
  const auto observer =
      center.addObserver("PrepareActiveCall", [&](const std::any&) { events.push_back("prepare"); });
  auto subscription = store->incomingCallInfo.subscribe([&](const auto& value) {
    if (!value) events.push_back("clear");
  });
  WebSocketServerProbe::observeCommands(WebSocketServer::shared(),
                                        [&](const std::string& text) { events.push_back(text); });
  ring("555", "Alice");
  ASSERT_TRUE(settle([&] { return mapped(panels->incomingCallWindow()); }));
  const xcb_window_t window = x11probe::windowOf(panels->incomingCallWindow());

  events.clear();
  QTest::mouseClick(incomingBanner()->declineButton(), Qt::LeftButton);
  EXPECT_EQ(events, (std::vector<std::string>{R"({"action":"hangup_call"})", "clear"}));
  EXPECT_FALSE(store->incomingCallInfo.get().has_value());
  ASSERT_TRUE(settle([&] { return panels->incomingCallWindow() == nullptr; }));
  EXPECT_FALSE(x11probe::isViewable(window));
  EXPECT_EQ(panels->activeCallWindow(), nullptr);
  EXPECT_EQ(events.size(), 2u);  // no "PrepareActiveCall"

  center.removeObserver(observer);
}

TEST_F(CallPanelsTest, PrepareActiveCallOpensTheBarOnceForADictionaryOrABareText) {
  center.post("PrepareActiveCall", Dictionary{{"number", "555"}, {"name", "Alice"}});
  ASSERT_TRUE(settle([&] { return mapped(panels->activeCallWindow()); }));
  CallPanel* bar = panels->activeCallWindow();
  EXPECT_EQ(activeBanner()->title(), QStringLiteral("Alice"));
  EXPECT_EQ(activeBanner()->detail(), QStringLiteral("555"));
  EXPECT_EQ(x11probe::isOverrideRedirect(x11probe::windowOf(bar)), true);
  EXPECT_EQ(bar->pos(), expectedSpot());

  center.post("PrepareActiveCall", std::string("777"));
  settle();
  EXPECT_EQ(panels->activeCallWindow(), bar);
  EXPECT_EQ(activeBanner()->title(), QStringLiteral("Alice"));

  panels->closeActiveCallWindow();
  EXPECT_EQ(panels->activeCallWindow(), nullptr);
  center.post("PrepareActiveCall", std::string("777"));
  ASSERT_TRUE(settle([&] { return activeBanner() != nullptr; }));
  EXPECT_EQ(activeBanner()->title(), QStringLiteral("777"));
  EXPECT_EQ(activeBanner()->detail(), std::nullopt);
  EXPECT_EQ(panels->incomingCallWindow(), nullptr);
}

TEST_F(CallPanelsTest, PrepareActiveCallWithoutANumberIsIgnored) {
  const std::any objects[] = {Dictionary{{"name", "Alice"}},
                              Dictionary{{"number", ""}},
                              std::string(),
                              std::any(),
                              std::any(std::int64_t{555}),
                              std::map<std::string, int>{{"number", 555}}};
  for (const std::any& object : objects) center.post("PrepareActiveCall", object);
  settle();
  EXPECT_EQ(panels->activeCallWindow(), nullptr);

  center.post("PrepareActiveCall", Dictionary{{"number", "0170"}});  // no name entry: empty name
  ASSERT_TRUE(settle([&] { return activeBanner() != nullptr; }));
  EXPECT_EQ(activeBanner()->title(), QStringLiteral("0170"));
}

TEST_F(CallPanelsTest, TheEndOfTheCallClosesBothPanelsAndOtherDurationsCloseNothing) {
  center.post("PrepareActiveCall", Dictionary{{"number", "555"}, {"name", "Alice"}});
  ring("0170", "Bob");
  ASSERT_TRUE(
      settle([&] { return mapped(panels->activeCallWindow()) && mapped(panels->incomingCallWindow()); }));

  for (const std::any& object :
       {std::any(std::int64_t{42}), std::any(std::int64_t{-2}), std::any(std::string("-1")), std::any()}) {
    center.post("CallDurationUpdated", object);
  }
  settle();
  ASSERT_NE(activeBanner(), nullptr);
  EXPECT_EQ(activeBanner()->status(), QStringLiteral("00:42"));
  EXPECT_NE(panels->incomingCallWindow(), nullptr);

  log.clear();
  center.post("CallDurationUpdated", std::int64_t{-1});
  ASSERT_TRUE(settle(
      [&] { return panels->activeCallWindow() == nullptr && panels->incomingCallWindow() == nullptr; }));
  EXPECT_FALSE(store->incomingCallInfo.get().has_value());
  EXPECT_EQ(log.linesStartingWith("[AppDelegate]"),
            std::vector<std::string>{"[AppDelegate] Incoming call cleared"});

  // A later end with nothing open only reports the clearing again.
  center.post("CallDurationUpdated", std::int64_t{-1});
  settle();
  EXPECT_EQ(log.linesStartingWith("[AppDelegate]").size(), 2u);
}

TEST_F(CallPanelsTest, ReactionsArrivingAfterTheControllerIsGoneDoNothingButTheLogLine) {
  ring("555", std::nullopt);
  center.post("PrepareActiveCall", std::string("555"));
  center.post("CallDurationUpdated", std::int64_t{-1});
  panels.reset();
  log.clear();
  settle();
  EXPECT_EQ(log.linesStartingWith("[AppDelegate]"),
            std::vector<std::string>{"[AppDelegate] Incoming call detected: 555"});
  EXPECT_TRUE(store->incomingCallInfo.get().has_value());  // the -1 reaction did not run
  // And new changes reach no one.
  center.post("PrepareActiveCall", std::string("555"));
  settle();
}

TEST_F(CallPanelsTest, TheBarHidesWhileTheApplicationIsInactiveAndTheBannerStays) {
  auto other = focusedWindow();
  center.post("PrepareActiveCall", std::string("555"));
  ring("0170", std::nullopt);
  ASSERT_TRUE(
      settle([&] { return mapped(panels->activeCallWindow()) && mapped(panels->incomingCallWindow()); }));
  CallPanel* bar = panels->activeCallWindow();

  x11probe::focusNothing();
  ASSERT_TRUE(settle([&] { return QGuiApplication::applicationState() != Qt::ApplicationActive; }));
  ASSERT_TRUE(settle([&] { return !x11probe::isViewable(x11probe::windowOf(bar)); }));
  EXPECT_TRUE(bar->isHiddenForDeactivation());
  EXPECT_TRUE(mapped(panels->incomingCallWindow()));
  EXPECT_EQ(panels->activeCallWindow(), bar);  // hidden, not dropped

  x11probe::focus(x11probe::windowOf(other.get()));
  ASSERT_TRUE(settle([&] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }));
  ASSERT_TRUE(settle([&] { return mapped(bar); }));
  EXPECT_FALSE(bar->isHiddenForDeactivation());
}

TEST_F(CallPanelsTest, PanelsAreRoundedTranslucentWithACompositorAndMaskedWithout) {
  ASSERT_FALSE(X11Desktop::compositorRunning());
  ring("555", std::nullopt);
  ASSERT_TRUE(settle([&] { return mapped(panels->incomingCallWindow()); }));
  CallPanel* opaque = panels->incomingCallWindow();
  EXPECT_FALSE(opaque->isTranslucent());
  EXPECT_FALSE(opaque->mask().contains(QPoint(0, 0)));
  EXPECT_FALSE(opaque->mask().contains(QPoint(349, 79)));
  EXPECT_TRUE(opaque->mask().contains(QPoint(12, 0)));
  EXPECT_TRUE(opaque->mask().contains(QPoint(175, 40)));

  {
    x11probe::CompositorSelection compositor;
    ASSERT_TRUE(compositor.owned());
    ASSERT_TRUE(X11Desktop::compositorRunning());
    center.post("PrepareActiveCall", std::string("555"));
    ASSERT_TRUE(settle([&] { return mapped(panels->activeCallWindow()); }));
    CallPanel* translucent = panels->activeCallWindow();
    EXPECT_TRUE(translucent->isTranslucent());
    EXPECT_TRUE(translucent->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(translucent->mask().isEmpty());
    // An alpha channel, so the corners and the strip blend with the desktop.
    EXPECT_EQ(x11probe::depth(x11probe::windowOf(translucent)), 32);
    EXPECT_NE(x11probe::depth(x11probe::windowOf(opaque)), 32);
  }
  EXPECT_TRUE(processEventsUntil([] { return !X11Desktop::compositorRunning(); }));
}

}  // namespace
