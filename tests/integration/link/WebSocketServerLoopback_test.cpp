#include "link/WebSocketServer.h"
#include "state/HistoryStore.h"
#include "support/FakeServices.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/PhoneClient.h"
#include "support/WebSocketServerProbe.h"

#include <boost/json/parse.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

const std::string tag = "[WebSocketServer] ";

class ServerLoopback : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.start()); }

  // Connects a phone from `localAddress` and takes its greeting.
  std::optional<boost::json::object> connectGreeted(PhoneClient& phone,
                                                    const std::string& localAddress = "127.0.0.1") {
    if (!phone.connect(server.port(), localAddress)) {
      ADD_FAILURE() << "connect: " << phone.lastError();
      return std::nullopt;
    }
    const auto greeting = phone.receiveMessage();
    if (!greeting) {
      ADD_FAILURE() << "no greeting";
      return std::nullopt;
    }
    EXPECT_TRUE(greeting->isText);
    return boost::json::parse(greeting->data).as_object();
  }

  std::string endpointOf(const PhoneClient& phone, const std::string& host = "127.0.0.1") const {
    return host + ":" + std::to_string(phone.localPort());
  }

  std::vector<std::string> completeMessageLines() const {
    return log.linesStartingWith(tag + "Received complete message of ");
  }

  FakeServices fakes;
  LogCapture log;
  LoopbackServer server{fakes};
};

TEST_F(ServerLoopback, GreetsEachPhoneWithThisComputersName) {
  PhoneClient phone;
  const auto greeting = connectGreeted(phone);
  ASSERT_TRUE(greeting);
  EXPECT_EQ(greeting->at("action").as_string(), "connected");
  EXPECT_EQ(greeting->at("deviceName").as_string(), "Test Computer");

  // The endpoint is the phone's own IPv4 address and port, not the dual-stack "::ffff:" form.
  const std::string endpoint = endpointOf(phone);
  EXPECT_TRUE(log.contains(tag + "Incoming connection from " + endpoint));
  EXPECT_TRUE(log.contains(tag + "Connection " + endpoint + " state changed to preparing"));
  EXPECT_TRUE(log.contains(tag + "Connection " + endpoint + " state changed to ready"));
  EXPECT_TRUE(log.contains(tag + "Connection " + endpoint + " is ready (handshake complete)"));

  // Greeted once: the next thing it gets is the broadcast.
  server.server().send("after");
  EXPECT_EQ(phone.receive(), "after");
}

TEST_F(ServerLoopback, GreetingSaysMacWithoutAUsableName) {
  const std::vector<std::optional<std::string>> names = {std::nullopt, std::string("Bad\xff\xfe")};
  for (const auto& name : names) {
    fakes.hostInfo.setComputerName(name);
    PhoneClient phone;
    const auto greeting = connectGreeted(phone);
    ASSERT_TRUE(greeting);
    EXPECT_EQ(greeting->at("deviceName").as_string(), "Computer");
  }
}

TEST_F(ServerLoopback, TwoPhonesAreGreetedEachAndBothGetEveryBroadcast) {
  PhoneClient first;
  PhoneClient second;
  ASSERT_TRUE(connectGreeted(first));
  ASSERT_TRUE(connectGreeted(second));
  EXPECT_EQ(first.pendingMessages(), 0u) << "the second phone's greeting went to the first";

  server.server().send(R"({"action":"one"})");
  server.server().send(R"({"action":"two"})");
  for (PhoneClient* phone : {&first, &second}) {
    const auto one = phone->receiveMessage();
    ASSERT_TRUE(one);
    EXPECT_TRUE(one->isText);
    EXPECT_EQ(one->data, R"({"action":"one"})");
    EXPECT_EQ(phone->receive(), R"({"action":"two"})");
  }
  EXPECT_TRUE(log.linesStartingWith("Send error: ").empty());
}

TEST_F(ServerLoopback, BroadcastWithNoPhoneSendsNothing) {
  server.server().send(R"({"action":"nobody"})");
  PhoneClient phone;
  ASSERT_TRUE(connectGreeted(phone));
  server.server().send(R"({"action":"later"})");
  EXPECT_EQ(phone.receive(), R"({"action":"later"})");
  EXPECT_TRUE(log.linesStartingWith("Send error: ").empty());
}

TEST_F(ServerLoopback, MessageInSeveralFramesIsHandedOverOnceWhole) {
  PhoneClient phone;
  ASSERT_TRUE(connectGreeted(phone));
  ASSERT_TRUE(phone.sendFrames({R"({"action":)", "", R"("clip)", R"(board","text":"x"})"}));
  ASSERT_TRUE(phone.sendText("second"));
  ASSERT_TRUE(server.waitForHandOvers(2));
  const std::string whole = R"({"action":"clipboard","text":"x"})";
  EXPECT_EQ(server.handedOver(), (std::vector<std::string>{whole, "second"}));
  EXPECT_EQ(completeMessageLines(),
            (std::vector<std::string>{tag + "Received complete message of " + std::to_string(whole.size()) +
                                          " bytes from " + endpointOf(phone),
                                      tag + "Received complete message of 6 bytes from " + endpointOf(phone)}));
}

TEST_F(ServerLoopback, BinaryMessagesAreHandedOverLikeText) {
  PhoneClient phone;
  ASSERT_TRUE(connectGreeted(phone));
  const std::string bytes("\x00\xff{\x80}", 5);
  ASSERT_TRUE(phone.sendBinary(bytes));
  ASSERT_TRUE(phone.sendFrames({std::string("\x01", 1), std::string("\x00\x02", 2)}, true));
  ASSERT_TRUE(server.waitForHandOvers(2));
  EXPECT_EQ(server.handedOver(), (std::vector<std::string>{bytes, std::string("\x01\x00\x02", 3)}));
}

TEST_F(ServerLoopback, EmptyMessageIsSkippedWithoutALogLine) {
  PhoneClient phone;
  ASSERT_TRUE(connectGreeted(phone));
  ASSERT_TRUE(phone.sendText(""));
  ASSERT_TRUE(phone.sendFrames({"", ""}, true));
  ASSERT_TRUE(phone.sendText("x"));
  ASSERT_TRUE(server.waitForHandOvers(1));
  EXPECT_EQ(server.handedOver(), std::vector<std::string>{"x"});
  EXPECT_EQ(completeMessageLines(),
            std::vector<std::string>{tag + "Received complete message of 1 bytes from " + endpointOf(phone)});
}

TEST_F(ServerLoopback, PhoneLeavingMidMessageLosesOnlyThatPart) {
  PhoneClient staying;
  PhoneClient leaving;
  ASSERT_TRUE(connectGreeted(staying));
  ASSERT_TRUE(connectGreeted(leaving));
  const std::string leavingEndpoint = endpointOf(leaving);
  ASSERT_TRUE(leaving.sendPartialAndDrop(R"({"action":"clipbo)"));
  ASSERT_TRUE(server.waitForConnections(1));

  EXPECT_TRUE(log.waitFor(tag + "Receive error from " + leavingEndpoint + ": ", true));
  EXPECT_TRUE(log.waitFor(tag + "Connection " + leavingEndpoint + " failed: ", true));
  EXPECT_TRUE(log.contains(tag + "Connection " + leavingEndpoint + " state changed to failed"));

  ASSERT_TRUE(staying.sendText("still here"));
  ASSERT_TRUE(server.waitForHandOvers(1));
  EXPECT_EQ(server.handedOver(), std::vector<std::string>{"still here"});
  server.server().send("to the one left");
  EXPECT_EQ(staying.receive(), "to the one left");
}

TEST_F(ServerLoopback, ConnectionFieldsAreClearedOnlyWhenTheLastPhoneLeaves) {
  auto& store = *server.store();
  PhoneClient first;
  ASSERT_TRUE(connectGreeted(first));
  ASSERT_TRUE(fakes.mainQueue.drainUntil([&] { return store.connectedRemoteIP.get() == "127.0.0.1"; }));

  PhoneClient second;
  fakes.defaults.setStringList("approvedPhones", {"127.0.0.1", "127.0.0.2"});
  ASSERT_TRUE(connectGreeted(second, "127.0.0.2"));
  // The phone that became ready last.
  ASSERT_TRUE(fakes.mainQueue.drainUntil([&] { return store.connectedRemoteIP.get() == "127.0.0.2"; }));
  store.connectedWifiName.set("Home");
  store.connectedDeviceName.set("Pixel");
  store.availableSIMs.set({SimInfo{1, "Carrier"}});
  store.batteryLevel.set(40);

  first.close();
  ASSERT_TRUE(server.waitForConnections(1));
  fakes.mainQueue.drain();
  EXPECT_EQ(store.connectedRemoteIP.get(), "127.0.0.2");
  EXPECT_EQ(store.connectedWifiName.get(), "Home");
  EXPECT_EQ(store.connectedDeviceName.get(), "Pixel");
  EXPECT_EQ(store.availableSIMs.get().size(), 1u);

  second.close();
  ASSERT_TRUE(fakes.mainQueue.drainUntil([&] { return !store.connectedRemoteIP.get().has_value(); }));
  EXPECT_EQ(store.connectedWifiName.get(), std::nullopt);
  EXPECT_EQ(store.connectedDeviceName.get(), std::nullopt);
  EXPECT_TRUE(store.availableSIMs.get().empty());
  EXPECT_EQ(store.batteryLevel.get(), std::optional<std::int64_t>(40)) << "not a connection field";
}

TEST_F(ServerLoopback, StartWhilePhonesAreConnectedClosesThemAll) {
  auto& store = *server.store();
  PhoneClient first;
  PhoneClient second;
  ASSERT_TRUE(connectGreeted(first));
  ASSERT_TRUE(connectGreeted(second));
  ASSERT_TRUE(server.waitForConnections(2));
  fakes.mainQueue.drain();
  store.availableSIMs.set({SimInfo{1, "Carrier"}});

  server.server().start();
  EXPECT_TRUE(store.availableSIMs.get().size() == 1u) << "emptied through the main queue";
  fakes.mainQueue.drain();
  EXPECT_TRUE(store.availableSIMs.get().empty());

  EXPECT_TRUE(first.waitClosed());
  EXPECT_TRUE(second.waitClosed());
  EXPECT_EQ(first.closeCode(), std::optional<std::uint16_t>(1001));
  EXPECT_EQ(WebSocketServerProbe::connectionCount(server.server()), 0u);
  EXPECT_TRUE(log.waitFor(tag + "Connection " + endpointOf(first) + " cancelled"));
  EXPECT_TRUE(log.waitFor(tag + "Connection " + endpointOf(second) + " cancelled"));

  // Stopped, then listening anew on the same port; phones must connect again and are greeted again.
  const std::string listening = "listening on :" + std::to_string(server.port());
  ASSERT_TRUE(fakes.mainQueue.drainUntil([&] { return server.statuses().back() == listening; }));
  const auto statuses = server.statuses();
  ASSERT_GE(statuses.size(), 3u);
  EXPECT_EQ(statuses[statuses.size() - 2], "stopped");
  PhoneClient again;
  EXPECT_TRUE(connectGreeted(again));
  ASSERT_TRUE(fakes.mainQueue.drainUntil([&] { return store.connectedRemoteIP.get() == "127.0.0.1"; }));
}

TEST_F(ServerLoopback, StopClosesTheListenerAndEveryPhone) {
  PhoneClient phone;
  ASSERT_TRUE(connectGreeted(phone));
  server.server().stop();
  EXPECT_TRUE(phone.waitClosed());
  ASSERT_TRUE(server.waitForStatus("stopped"));
  PhoneClient late;
  EXPECT_FALSE(late.connect(server.port())) << "nothing listens after stop()";
}

TEST(ServerPortTaken, ReportsFailureAndTriesAgainEveryFiveSeconds) {
  FakeServices fakes;
  LogCapture log;
  LoopbackServer server(fakes);
  boost::asio::io_context io;
  auto blocker = std::make_unique<boost::asio::ip::tcp::acceptor>(
      io, boost::asio::ip::tcp::endpoint(boost::asio::ip::tcp::v4(), 0));
  const auto port = blocker->local_endpoint().port();
  fakes.defaults.setInteger("port", port);

  server.server().start();
  ASSERT_TRUE(server.waitForStatusPrefix("failed \u2013 "));
  EXPECT_EQ(server.statuses(), std::vector<std::string>{"failed \u2013 Address already in use"});
  EXPECT_EQ(fakes.mainQueue.delays(), std::vector<std::chrono::milliseconds>{5000ms});

  // Due: start() again, which stops the failed listener and fails anew, scheduling one more attempt.
  fakes.mainQueue.runDelayed();
  ASSERT_TRUE(fakes.mainQueue.drainUntil([&] { return server.statuses().size() == 3; }));
  EXPECT_EQ(server.statuses(), (std::vector<std::string>{"failed \u2013 Address already in use", "stopped",
                                                         "failed \u2013 Address already in use"}));
  EXPECT_EQ(fakes.mainQueue.delays(), std::vector<std::chrono::milliseconds>{5000ms});

  blocker.reset();
  fakes.mainQueue.runDelayed();
  ASSERT_TRUE(server.waitForStatus("listening on :" + std::to_string(port)));
  EXPECT_TRUE(fakes.mainQueue.delays().empty());
  PhoneClient phone;
  ASSERT_TRUE(phone.connect(port));
  EXPECT_TRUE(phone.receive());
}

TEST(ServerPortTaken, RestartPendingWhileTheUserRestartsStillRunsWhenDue) {
  FakeServices fakes;
  LogCapture log;
  LoopbackServer server(fakes);
  boost::asio::io_context io;
  auto blocker = std::make_unique<boost::asio::ip::tcp::acceptor>(
      io, boost::asio::ip::tcp::endpoint(boost::asio::ip::tcp::v4(), 0));
  const auto port = blocker->local_endpoint().port();
  fakes.defaults.setInteger("port", port);
  server.server().start();
  ASSERT_TRUE(server.waitForStatusPrefix("failed \u2013 "));
  ASSERT_EQ(fakes.mainQueue.delays().size(), 1u);

  // The user restarts once the port is free; a phone connects to the new listener.
  blocker.reset();
  server.server().start();
  const std::string listening = "listening on :" + std::to_string(port);
  ASSERT_TRUE(server.waitForStatus(listening));
  PhoneClient phone;
  ASSERT_TRUE(phone.connect(port));
  ASSERT_TRUE(phone.receive());

  // The earlier restart comes due all the same: it closes that listener and phone, and listens anew.
  fakes.mainQueue.runDelayed();
  fakes.mainQueue.drain();
  EXPECT_TRUE(phone.waitClosed());
  ASSERT_TRUE(fakes.mainQueue.drainUntil([&] {
    const auto statuses = server.statuses();
    return std::count(statuses.begin(), statuses.end(), listening) == 2;
  }));
  PhoneClient again;
  ASSERT_TRUE(again.connect(port));
  EXPECT_TRUE(again.receive());
}

}  // namespace
