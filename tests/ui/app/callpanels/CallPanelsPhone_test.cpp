#include "app/callpanels/ActiveCallBanner.h"
#include "app/callpanels/CallPanel.h"
#include "app/callpanels/CallPanels.h"
#include "app/callpanels/IncomingCallBanner.h"
#include "app/callpanels/SymbolCircle.h"
#include "link/WebSocketServer.h"
#include "state/HistoryStore.h"
#include "support/FakeServices.h"
#include "support/LogCapture.h"
#include "support/PhoneClient.h"
#include "support/qt/ListeningServer.h"
#include "support/qt/QtWait.h"
#include "ui/app/X11Probe.h"
#include "ui/app/callpanels/ObservingCallPanels.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The call panels against the application's own server with a phone connected to it: what the phone
// reports opens and closes the panels, and what the user presses reaches the phone.
class CallPanelsWithPhone : public ::testing::Test {
 protected:
  void SetUp() override {
    server.historyStore = store;
    ASSERT_NO_FATAL_FAILURE(listening.listenWithPhone(phone, port));

    panels = observingCallPanels(store);
    settle();
  }

  void TearDown() override {
    phone.close();
    listening.stop();
    panels.reset();
    settle();
  }

  bool settle(const std::function<bool()>& done = [] { return true; }) {
    return settleUntil(fakes.mainQueue, done);
  }

  static bool mapped(CallPanel* panel) {
    return panel != nullptr && x11probe::isViewable(x11probe::windowOf(panel));
  }

  IncomingCallBanner* incomingBanner() const {
    auto* panel = panels->incomingCallWindow();
    return panel ? qobject_cast<IncomingCallBanner*>(panel->content()) : nullptr;
  }
  ActiveCallBanner* activeBanner() const {
    auto* panel = panels->activeCallWindow();
    return panel ? qobject_cast<ActiveCallBanner*>(panel->content()) : nullptr;
  }

  void phoneSays(const std::string& json) { ASSERT_TRUE(phone.sendText(json)) << phone.lastError(); }

  // The phone rings and the banner comes up.
  void ringing(
      const std::string& json = R"({"action":"incoming_call","number":"+49 151 1","name":"Alice"})") {
    phoneSays(json);
    ASSERT_TRUE(settle([&] { return mapped(panels->incomingCallWindow()); }));
  }

  static QPoint expectedSpot() {
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    return {available.x() + available.width() - 370, available.y() + 20};
  }

  FakeServices fakes;
  LogCapture log;
  WebSocketServer& server = WebSocketServer::shared();
  std::shared_ptr<HistoryStore> store = std::make_shared<HistoryStore>();
  ListeningServer listening{server, fakes.defaults, [this](const auto& done) { return settle(done); }};
  std::uint16_t port = 0;
  PhoneClient phone;
  std::unique_ptr<CallPanels> panels;
};

TEST_F(CallPanelsWithPhone, ARingOpensTheBannerWhereItBelongsAndASecondRingReplacesItInPlace) {
  QWidget work;
  work.setGeometry(80, 80, 400, 300);
  work.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&work));
  x11probe::focus(x11probe::windowOf(&work));
  ASSERT_TRUE(processEventsUntil([&] { return QGuiApplication::focusWindow() == work.windowHandle(); }));

  ringing();
  CallPanel* panel = panels->incomingCallWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
  settle();
  EXPECT_EQ(incomingBanner()->title(), QStringLiteral("Alice"));
  EXPECT_EQ(incomingBanner()->detail(), QStringLiteral("+49 151 1"));
  EXPECT_EQ(panel->pos(), expectedSpot());
  EXPECT_EQ(QGuiApplication::focusWindow(), work.windowHandle());
  EXPECT_EQ(x11probe::inputFocus(), x11probe::windowOf(&work));
  EXPECT_TRUE(log.contains("[AppDelegate] Incoming call detected: +49 151 1"));

  panel->move(panel->pos() - QPoint(300, -200));
  const QPoint moved = panel->pos();
  phoneSays(R"({"action":"incoming_call","number":"+49 151 1","name":"Alice Example"})");
  ASSERT_TRUE(settle([&] { return incomingBanner() && incomingBanner()->title() == "Alice Example"; }));
  EXPECT_EQ(panels->incomingCallWindow(), panel);
  EXPECT_EQ(panel->pos(), moved);
  EXPECT_EQ(log.linesStartingWith("[AppDelegate] Incoming call detected: ").size(), 2u);
}

TEST_F(CallPanelsWithPhone, AcceptAnswersOnThePhoneOpensTheBarAndTheEndOfTheCallClosesIt) {
  ringing(R"({"action":"incoming_call","number":"0170 5"})");
  QTest::mouseClick(incomingBanner()->acceptButton(), Qt::LeftButton);
  EXPECT_EQ(phone.receive(), R"({"action":"answer_call"})");

  ASSERT_TRUE(settle([&] { return panels->incomingCallWindow() == nullptr; }));
  ASSERT_TRUE(mapped(panels->activeCallWindow()));
  EXPECT_EQ(activeBanner()->title(), QStringLiteral("0170 5"));
  EXPECT_EQ(panels->activeCallWindow()->pos(), expectedSpot());

  phoneSays(R"({"action":"call_update","duration":75})");
  ASSERT_TRUE(settle([&] { return activeBanner()->status() == "01:15"; }));

  log.clear();
  phoneSays(R"({"action":"call_ended"})");
  ASSERT_TRUE(settle([&] { return panels->activeCallWindow() == nullptr; }));
  // The dispatcher clears the call, then the end marker clears it once more.
  ASSERT_TRUE(
      settle([&] { return log.linesStartingWith("[AppDelegate] Incoming call cleared").size() == 2; }));
  EXPECT_EQ(phone.pendingMessages(), 0u);
}

TEST_F(CallPanelsWithPhone, DeclineRejectsOnThePhoneAndClosesTheBannerWithoutABar) {
  ringing();
  QTest::mouseClick(incomingBanner()->declineButton(), Qt::LeftButton);
  EXPECT_EQ(phone.receive(), R"({"action":"hangup_call"})");
  ASSERT_TRUE(settle([&] { return panels->incomingCallWindow() == nullptr; }));
  settle();
  EXPECT_EQ(panels->activeCallWindow(), nullptr);
  EXPECT_FALSE(store->incomingCallInfo.get().has_value());
}

TEST_F(CallPanelsWithPhone, TheEndOfTheCallClosesBothPanels) {
  platform::InProcessNotifications::defaultCenter().post(
      "PrepareActiveCall", std::map<std::string, std::string>{{"number", "555"}, {"name", "Bob"}});
  ringing(R"({"action":"incoming_call","number":"0170 5","name":"Carol"})");
  ASSERT_TRUE(mapped(panels->activeCallWindow()));
  EXPECT_EQ(activeBanner()->title(), QStringLiteral("Bob"));

  phoneSays(R"({"action":"call_ended"})");
  ASSERT_TRUE(settle(
      [&] { return panels->incomingCallWindow() == nullptr && panels->activeCallWindow() == nullptr; }));
}

TEST_F(CallPanelsWithPhone, AnsweredOnThePhoneClosesTheBannerAndOpensNoBar) {
  ringing();
  phoneSays(R"({"action":"call_state_changed","state":"offhook"})");
  ASSERT_TRUE(settle([&] { return panels->incomingCallWindow() == nullptr; }));
  settle();
  EXPECT_EQ(panels->activeCallWindow(), nullptr);
}

TEST_F(CallPanelsWithPhone, TheBarsMuteAndHangUpReachThePhone) {
  platform::InProcessNotifications::defaultCenter().post("PrepareActiveCall", std::string("555"));
  ASSERT_TRUE(settle([&] { return mapped(panels->activeCallWindow()); }));
  ActiveCallBanner* bar = activeBanner();

  QTest::mouseClick(bar->muteButton(), Qt::LeftButton);
  EXPECT_EQ(phone.receive(), R"({"action":"toggle_mute","enabled":true})");
  QTest::mouseClick(bar->muteButton(), Qt::LeftButton);
  EXPECT_EQ(phone.receive(), R"({"action":"toggle_mute","enabled":false})");
  QTest::mouseClick(bar->hangupButton(), Qt::LeftButton);
  EXPECT_EQ(phone.receive(), R"({"action":"hangup_call"})");

  // The bar waits for the phone's end of the call.
  settle();
  EXPECT_EQ(activeBanner(), bar);
  phoneSays(R"({"action":"call_update","duration":-1})");
  ASSERT_TRUE(settle([&] { return panels->activeCallWindow() == nullptr; }));
}

}  // namespace
