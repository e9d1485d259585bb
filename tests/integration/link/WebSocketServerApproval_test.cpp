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

#include <memory>
#include <string>
#include <vector>

namespace {

using Decision = platform::PeerApproval::Decision;

const std::string tag = "[WebSocketServer] ";
const std::string stranger = "127.0.0.2";

class ServerApproval : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::services().peerApproval = &approval;
    ASSERT_TRUE(server.start());
  }

  void connectApproved(PhoneClient& phone) {
    ASSERT_TRUE(phone.connect(server.port())) << phone.lastError();
    const auto greeting = phone.receive();
    ASSERT_TRUE(greeting);
    EXPECT_EQ(boost::json::parse(*greeting).at("action").as_string(), "connected");
  }

  // A phone from the stranger's address whose handshake completed and about which the user is asked.
  void connectHeld(PhoneClient& phone) {
    ASSERT_TRUE(phone.connect(server.port(), stranger)) << phone.lastError();
    ASSERT_TRUE(log.waitFor(tag + "Connection " + stranger + ":" + std::to_string(phone.localPort()) +
                            " is waiting for approval"));
  }

  // A broadcast that `approved` receives; `held` must have received nothing by then.
  void expectBroadcastSkips(PhoneClient& approved, PhoneClient& held, const std::string& text) {
    server.server().send(text);
    EXPECT_EQ(approved.receive(), text);
    EXPECT_EQ(held.pendingMessages(), 0u) << "a held phone got a message";
  }

  std::vector<std::string> approvedSetting() const { return fakes.defaults.stringList("approvedPhones"); }

  FakeServices fakes;
  FakePeerApproval approval;
  LogCapture log;
  LoopbackServer server{fakes};
};

TEST_F(ServerApproval, UnapprovedPhoneIsHeldUntilAllowed) {
  PhoneClient approved;
  connectApproved(approved);
  PhoneClient held;
  connectHeld(held);
  ASSERT_TRUE(approval.waitForQuestion(stranger));
  EXPECT_EQ(approval.asked(), std::vector<std::string>{stranger}) << "the approved phone was asked about";

  const std::string fromStranger = R"({"action":"clipboard","text":"from the stranger"})";
  ASSERT_TRUE(held.sendText(fromStranger));
  ASSERT_TRUE(approved.sendText("from the approved phone"));
  expectBroadcastSkips(approved, held, "news");
  fakes.mainQueue.drain();
  EXPECT_EQ(server.store()->connectedRemoteIP.get(), "127.0.0.1") << "a held phone changed the address";

  ASSERT_TRUE(approval.answer(stranger, Decision::allow));
  EXPECT_EQ(approvedSetting(), (std::vector<std::string>{"127.0.0.1", stranger}));
  const auto greeting = held.receive();
  ASSERT_TRUE(greeting);
  EXPECT_EQ(boost::json::parse(*greeting).at("action").as_string(), "connected");
  ASSERT_TRUE(fakes.mainQueue.drainUntil([&] { return server.store()->connectedRemoteIP.get() == stranger; }));

  server.server().send("for both");
  EXPECT_EQ(approved.receive(), "for both");
  EXPECT_EQ(held.receive(), "for both");

  // Read in order on its socket: once this one is handed over, the earlier one was dropped unseen.
  ASSERT_TRUE(held.sendText("after the allow"));
  ASSERT_TRUE(server.waitForHandOvers(2));
  EXPECT_EQ(server.handedOver(), (std::vector<std::string>{"from the approved phone", "after the allow"}));
  EXPECT_FALSE(log.contains(tag + "Received complete message of " + std::to_string(fromStranger.size()) +
                            " bytes from " + stranger + ":" + std::to_string(held.localPort())))
      << "a held message was looked at";
}

TEST_F(ServerApproval, DenyDisconnectsAndLaterConnectionsAreClosedWithoutAsking) {
  PhoneClient held;
  connectHeld(held);
  ASSERT_TRUE(approval.waitForQuestion(stranger));
  ASSERT_TRUE(approval.answer(stranger, Decision::deny));
  EXPECT_TRUE(held.waitClosed());
  EXPECT_EQ(held.pendingMessages(), 0u);
  EXPECT_TRUE(approvedSetting() == std::vector<std::string>{"127.0.0.1"});

  for (int attempt = 0; attempt < 2; ++attempt) {
    PhoneClient again;
    // Cancelled as soon as it is accepted: its handshake never completes, or it is closed at once.
    if (again.connect(server.port(), stranger, std::chrono::seconds(2))) {
      EXPECT_TRUE(again.waitClosed());
      EXPECT_EQ(again.pendingMessages(), 0u);
    }
  }
  ASSERT_TRUE(server.waitForConnections(0));
  EXPECT_EQ(approval.asked(), std::vector<std::string>{stranger}) << "asked again after a deny";
  fakes.mainQueue.drain();
  EXPECT_EQ(server.store()->connectedRemoteIP.get(), std::nullopt);

  // An approval given later wins over the deny.
  server.server().approvePeer(stranger);
  PhoneClient approvedLater;
  ASSERT_TRUE(fakes.mainQueue.drainUntil([&] { return approvedSetting().size() == 2; }));
  ASSERT_TRUE(approvedLater.connect(server.port(), stranger));
  EXPECT_TRUE(approvedLater.receive());
}

TEST_F(ServerApproval, OneAllowReleasesEveryHeldConnectionFromTheAddress) {
  PhoneClient first;
  PhoneClient second;
  connectHeld(first);
  connectHeld(second);
  ASSERT_TRUE(approval.waitForQuestion(stranger));
  EXPECT_EQ(approval.asked(), std::vector<std::string>{stranger}) << "asked once per address";
  ASSERT_TRUE(approval.answer(stranger, Decision::allow));
  EXPECT_TRUE(first.receive());
  EXPECT_TRUE(second.receive());
  ASSERT_TRUE(server.waitForConnections(2));
}

TEST_F(ServerApproval, HeldPhonesNeverCountAsTheLastConnection) {
  auto& store = *server.store();
  PhoneClient approved;
  connectApproved(approved);
  ASSERT_TRUE(fakes.mainQueue.drainUntil([&] { return store.connectedRemoteIP.get() == "127.0.0.1"; }));
  store.connectedWifiName.set("Home");

  // A held phone leaving while the approved one stays clears nothing.
  PhoneClient leaving;
  connectHeld(leaving);
  const std::string leavingEndpoint = stranger + ":" + std::to_string(leaving.localPort());
  leaving.close();
  ASSERT_TRUE(log.waitFor(tag + "Connection " + leavingEndpoint + " failed: ", true));
  fakes.mainQueue.drain();
  EXPECT_EQ(store.connectedRemoteIP.get(), "127.0.0.1");
  EXPECT_EQ(store.connectedWifiName.get(), "Home");

  // The last approved phone leaving clears the fields although a held one remains.
  PhoneClient held;
  connectHeld(held);
  approved.close();
  ASSERT_TRUE(fakes.mainQueue.drainUntil([&] { return !store.connectedRemoteIP.get().has_value(); }));
  EXPECT_EQ(store.connectedWifiName.get(), std::nullopt);
  EXPECT_TRUE(held.isOpen());
  EXPECT_EQ(WebSocketServerProbe::heldConnectionCount(server.server()), 1u);
}

TEST_F(ServerApproval, ApprovedAddressesAreGreetedAtOnceInAnyWrittenForm) {
  // The setting may hold the dual-stack form; it names the same phone.
  fakes.defaults.setStringList("approvedPhones", {"::ffff:127.0.0.3", "127.0.0.1"});
  PhoneClient mapped;
  ASSERT_TRUE(mapped.connect(server.port(), "127.0.0.3"));
  EXPECT_TRUE(mapped.receive());
  PhoneClient plain;
  connectApproved(plain);
  EXPECT_TRUE(approval.asked().empty());
  EXPECT_TRUE(log.linesStartingWith(tag + "Connection 127.0.0.3").size() > 0);
  for (const auto& line : log.lines()) EXPECT_EQ(line.find("waiting for approval"), std::string::npos) << line;
}

TEST_F(ServerApproval, HeldMessageOver64KiBClosesTheConnection) {
  PhoneClient held;
  connectHeld(held);
  ASSERT_TRUE(held.sendFrames({std::string(40 * 1024, 'a'), std::string(24 * 1024 + 1, 'b')}, true));
  EXPECT_TRUE(held.waitClosed());
  EXPECT_TRUE(server.handedOver().empty());
}

TEST_F(ServerApproval, MessageBegunWhileHeldIsDroppedWholeAfterAllow) {
  PhoneClient held;
  connectHeld(held);
  ASSERT_TRUE(approval.waitForQuestion(stranger));
  ASSERT_TRUE(held.sendFragment(R"({"action":"clip)", false));
  ASSERT_TRUE(fakes.mainQueue.drainUntil([&] { return WebSocketServerProbe::messagesBeingDropped(server.server()) == 1; }));
  ASSERT_TRUE(approval.answer(stranger, Decision::allow));
  EXPECT_TRUE(held.receive());
  ASSERT_TRUE(held.sendFragment(R"(board","text":"x"})", true));
  ASSERT_TRUE(held.sendText("whole"));
  ASSERT_TRUE(server.waitForHandOvers(1));
  EXPECT_EQ(server.handedOver(), std::vector<std::string>{"whole"});
}

TEST_F(ServerApproval, ApprovePeerReleasesHeldPhonesAtOnce) {
  PhoneClient held;
  connectHeld(held);
  server.server().approvePeer(stranger);  // as `tessaro --approve` hands it over
  EXPECT_TRUE(held.receive());
  EXPECT_EQ(approvedSetting(), (std::vector<std::string>{"127.0.0.1", stranger}));
  server.server().approvePeer(stranger);
  EXPECT_EQ(approvedSetting().size(), 2u) << "listed twice";
}

TEST_F(ServerApproval, StopCancelsHeldConnections) {
  PhoneClient held;
  connectHeld(held);
  server.server().stop();
  EXPECT_TRUE(held.waitClosed());
  fakes.mainQueue.drain();
}

TEST_F(ServerApproval, HeldConnectionsAreLimitedPerAddressAndInAll) {
  // Four per address; a fifth from it is refused before its handshake, while others still get in.
  std::vector<std::unique_ptr<PhoneClient>> held;
  for (int i = 0; i < 4; ++i) {
    held.push_back(std::make_unique<PhoneClient>());
    connectHeld(*held.back());
  }
  const auto refused = [&](const std::string& address) {
    const std::string reason = " refused: too many connections waiting for approval";
    for (const auto& line : log.linesStartingWith(tag + "Connection " + address + ":")) {
      if (line.size() > reason.size() && line.compare(line.size() - reason.size(), reason.size(), reason) == 0) return true;
    }
    return false;
  };
  PhoneClient fifth;
  EXPECT_FALSE(fifth.connect(server.port(), stranger, std::chrono::seconds(2)));
  EXPECT_TRUE(refused(stranger));
  EXPECT_EQ(WebSocketServerProbe::heldConnectionCount(server.server()), 4u);

  // Sixty-four in all, whatever the addresses.
  for (int address = 3; held.size() < WebSocketServer::maxHeld; ++address) {
    for (int i = 0; i < 4 && held.size() < WebSocketServer::maxHeld; ++i) {
      held.push_back(std::make_unique<PhoneClient>());
      ASSERT_TRUE(held.back()->connect(server.port(), "127.0.1." + std::to_string(address))) << held.size();
    }
  }
  ASSERT_TRUE(fakes.mainQueue.drainUntil(
      [&] { return WebSocketServerProbe::heldConnectionCount(server.server()) == WebSocketServer::maxHeld; }));
  PhoneClient beyond;
  EXPECT_FALSE(beyond.connect(server.port(), "127.0.2.1", std::chrono::seconds(2)));
  EXPECT_TRUE(refused("127.0.2.1"));

  // The approved phone is never held, so never refused.
  PhoneClient approved;
  connectApproved(approved);

  // One that leaves makes room for another.
  held.front()->drop();
  ASSERT_TRUE(fakes.mainQueue.drainUntil(
      [&] { return WebSocketServerProbe::heldConnectionCount(server.server()) < WebSocketServer::maxHeld; }));
  PhoneClient later;
  connectHeld(later);
}

TEST_F(ServerApproval, UnansweredConnectionIsEndedAndTheQuestionStaysAsked) {
  LoopbackServer quick{fakes};
  WebSocketServerProbe::setHeldTimeout(quick.server(), std::chrono::milliseconds(300));
  ASSERT_TRUE(quick.start());
  PhoneClient held;
  ASSERT_TRUE(held.connect(quick.port(), stranger));
  ASSERT_TRUE(approval.waitForQuestion(stranger));
  EXPECT_TRUE(held.waitClosed(std::chrono::seconds(5)));
  EXPECT_TRUE(log.waitFor(tag + "Connection " + stranger + ":" + std::to_string(held.localPort()) +
                          " ended: still waiting for approval after 0 s"));

  // The phone reconnects: held again, not asked again; the open question's answer lets it in.
  PhoneClient again;
  ASSERT_TRUE(again.connect(quick.port(), stranger));
  EXPECT_EQ(approval.asked(), std::vector<std::string>{stranger});
  ASSERT_TRUE(approval.answer(stranger, Decision::allow));
  const auto greeting = again.receive();
  ASSERT_TRUE(greeting);
  EXPECT_EQ(boost::json::parse(*greeting).at("action").as_string(), "connected");
  // Let in, it is no longer ended by the wait.
  EXPECT_FALSE(again.waitClosed(std::chrono::milliseconds(600)));
}

}  // namespace
