#include "support/qt/ListeningServer.h"

#include "link/WebSocketServer.h"
#include "state/HistoryStore.h"
#include "support/FakeServices.h"
#include "support/PhoneClient.h"
#include "support/WebSocketServerProbe.h"
#include "support/qt/QtWait.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class ListeningServerTest : public ::testing::Test {
 protected:
  void SetUp() override { server->historyStore = store; }
  void TearDown() override {
    phone.close();
    listening.stop();
  }

  FakeServices fakes;
  std::shared_ptr<HistoryStore> store = std::make_shared<HistoryStore>();
  std::shared_ptr<WebSocketServer> server = WebSocketServerProbe::make();
  ListeningServer listening{*server, fakes.defaults,
                            [this](const auto& done) { return settleUntil(fakes.mainQueue, done); }};
  PhoneClient phone;
};

TEST_F(ListeningServerTest, ListensOnTheStoredPortAndGreetsALoopbackPhone) {
  fakes.defaults.setStringList("approvedPhones", {});
  std::uint16_t port = 0;
  ASSERT_NO_FATAL_FAILURE(listening.listenWithPhone(phone, port));
  EXPECT_EQ(fakes.defaults.integer("port"), port);
  EXPECT_EQ(fakes.defaults.stringList("approvedPhones"), std::vector<std::string>{"127.0.0.1"});
  EXPECT_TRUE(listening.waitForStatus("listening on :" + std::to_string(port)));
}

// A failure the server reported earlier ends only the attempt that saw it, not every one after.
TEST_F(ListeningServerTest, AnEarlierFailureDoesNotSpoilTheNextAttempt) {
  server->onStatusChange("failed: address in use");
  const std::uint16_t port = listening.listen();
  ASSERT_NE(port, 0);
  EXPECT_EQ(fakes.defaults.integer("port"), port);
}

}  // namespace
