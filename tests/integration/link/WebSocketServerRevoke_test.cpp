#include "link/WebSocketServer.h"
#include "platform/Services.h"
#include "state/HistoryStore.h"
#include "support/FakePeerApproval.h"
#include "support/FakeServices.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/PhoneClient.h"
#include "support/WebSocketServerProbe.h"

#include <boost/json/parse.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Decision = platform::PeerApproval::Decision;

const std::string tag = "[WebSocketServer] ";
const std::string second = "127.0.0.2";

class ServerRevoke : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::services().peerApproval = &approval;
    fakes.defaults.setStringList("approvedPhones", {"127.0.0.1", second});
    ASSERT_TRUE(server.start());
  }

  void connectGreeted(PhoneClient& phone, const std::string& from) {
    ASSERT_TRUE(phone.connect(server.port(), from)) << phone.lastError();
    const auto greeting = phone.receive();
    ASSERT_TRUE(greeting);
    EXPECT_EQ(boost::json::parse(*greeting).at("action").as_string(), "connected");
  }

  void connectHeld(PhoneClient& phone, const std::string& from) {
    ASSERT_TRUE(phone.connect(server.port(), from)) << phone.lastError();
    ASSERT_TRUE(log.waitFor(tag + "Connection " + from + ":" + std::to_string(phone.localPort()) +
                            " is waiting for approval"));
  }

  std::vector<std::string> approvedSetting() const { return fakes.defaults.stringList("approvedPhones"); }

  FakeServices fakes;
  FakePeerApproval approval;
  LogCapture log;
  LoopbackServer server{fakes};
};

TEST_F(ServerRevoke, ClosesEveryConnectionOfTheAddressAndAsksAgainOnReconnect) {
  PhoneClient kept;
  connectGreeted(kept, "127.0.0.1");
  PhoneClient first;
  PhoneClient other;
  connectGreeted(first, second);
  connectGreeted(other, second);
  ASSERT_TRUE(server.waitForConnections(3));

  server.server().revokePeer(second);
  EXPECT_EQ(approvedSetting(), std::vector<std::string>{"127.0.0.1"});
  EXPECT_TRUE(first.waitClosed());
  EXPECT_TRUE(other.waitClosed());
  ASSERT_TRUE(server.waitForConnections(1));
  server.server().send("only for the kept phone");
  EXPECT_EQ(kept.receive(), "only for the kept phone");
  EXPECT_EQ(first.pendingMessages(), 0u);

  PhoneClient again;
  connectHeld(again, second);
  ASSERT_TRUE(approval.waitForQuestion(second));
  EXPECT_EQ(approval.asked(), std::vector<std::string>{second});
  server.server().send("not for a held phone");
  EXPECT_EQ(kept.receive(), "not for a held phone");
  EXPECT_EQ(again.pendingMessages(), 0u);

  ASSERT_TRUE(approval.answer(second, Decision::allow));
  EXPECT_TRUE(again.receive());
  EXPECT_EQ(approvedSetting(), (std::vector<std::string>{"127.0.0.1", second}));
}

TEST_F(ServerRevoke, RemovesTheAddressInAnyWrittenFormAndLeavesOthers) {
  fakes.defaults.setStringList("approvedPhones", {"::ffff:127.0.0.3", "127.0.0.1", "127.0.0.3", second});
  server.server().revokePeer("127.0.0.3");
  EXPECT_EQ(approvedSetting(), (std::vector<std::string>{"127.0.0.1", second}));

  // An address that is not listed: the setting is left alone, nothing is closed.
  int writes = 0;
  const auto observer = fakes.defaults.observe("approvedPhones", [&] { ++writes; });
  PhoneClient phone;
  connectGreeted(phone, "127.0.0.1");
  server.server().revokePeer("127.0.0.9");
  server.server().send("still here");
  EXPECT_EQ(phone.receive(), "still here");
  EXPECT_EQ(writes, 0);
  fakes.defaults.removeObserver(observer);
}

TEST_F(ServerRevoke, LastPhoneRevokedClearsTheConnectionState) {
  PhoneClient phone;
  connectGreeted(phone, second);
  auto& store = *server.store();
  ASSERT_TRUE(fakes.mainQueue.drainUntil([&] { return store.connectedRemoteIP.get() == second; }));
  store.connectedDeviceName.set("Pixel");
  server.server().revokePeer(second);
  EXPECT_TRUE(phone.waitClosed());
  ASSERT_TRUE(fakes.mainQueue.drainUntil([&] { return !store.connectedRemoteIP.get().has_value(); }));
  EXPECT_EQ(store.connectedDeviceName.get(), std::nullopt);
}

TEST_F(ServerRevoke, AnEarlierDenyDoesNotTurnTheRevokedPhoneAwaySilently) {
  const std::string stranger = "127.0.0.4";
  PhoneClient denied;
  connectHeld(denied, stranger);
  ASSERT_TRUE(approval.waitForQuestion(stranger));
  ASSERT_TRUE(approval.answer(stranger, Decision::deny));
  EXPECT_TRUE(denied.waitClosed());

  // Approved through the setting (another process, `tessaro --approve` while stopped): it wins.
  fakes.defaults.setStringList("approvedPhones", {"127.0.0.1", stranger});
  PhoneClient approved;
  connectGreeted(approved, stranger);

  server.server().revokePeer(stranger);
  EXPECT_TRUE(approved.waitClosed());
  PhoneClient again;
  connectHeld(again, stranger);
  EXPECT_TRUE(approval.waitForQuestion(stranger));
  EXPECT_EQ(approval.asked(), (std::vector<std::string>{stranger, stranger}));
}

}  // namespace
