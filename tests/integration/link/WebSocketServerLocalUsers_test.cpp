#include "link/WebSocketServer.h"
#include "support/FakeServices.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/OtherUsersSocket.h"
#include "support/PhoneClient.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string tag = "[WebSocketServer] ";

// 127.0.0.1 is approved, as for a phone forwarded over USB: that lets in our own user's sockets only.
TEST(WebSocketServerLocalUsers, AnotherUsersLoopbackConnectionIsClosedAtOnceAndLogged) {
  FakeServices fakes;
  LogCapture log;
  LoopbackServer server(fakes);
  ASSERT_TRUE(server.start());

  OtherUsersSocket other(server.port());
  if (other.unavailable()) GTEST_SKIP() << "needs root to become another user";
  ASSERT_TRUE(other.connected());
  EXPECT_TRUE(other.closedByServer(10'000));
  const auto refused = log.linesStartingWith(tag + "Connection 127.0.0.1:");
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_TRUE(refused[0].ends_with(" refused: its socket belongs to another user (uid 65534)")) << refused[0];
  EXPECT_TRUE(log.linesStartingWith(tag + "Connection 127.0.0.1:").size() == 1) << "never handshaken nor held";

  PhoneClient own;
  ASSERT_TRUE(own.connect(server.port()));
  EXPECT_TRUE(own.receive().has_value()) << "our own user's phone is greeted";
}

}  // namespace
