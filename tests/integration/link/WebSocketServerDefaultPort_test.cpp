#include "link/WebSocketServer.h"
#include "support/FakeServices.h"
#include "support/LoopbackServer.h"
#include "support/PhoneClient.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/v6_only.hpp>

#include <gtest/gtest.h>

namespace {

// With no port setting the server really listens on 8765. The ctest resource lock "port8765" keeps
// every test of this build that binds the default port apart.
TEST(WebSocketServerDefaultPort, ListensOn8765WithoutAPortSetting) {
  {
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor probe(io);
    boost::system::error_code error;
    probe.open(boost::asio::ip::tcp::v6(), error);
    probe.set_option(boost::asio::ip::v6_only(false), error);
    probe.set_option(boost::asio::socket_base::reuse_address(true), error);  // as the server does
    probe.bind({boost::asio::ip::tcp::v6(), 8765}, error);
    if (error) GTEST_SKIP() << "another program holds port 8765: " << error.message();
  }
  FakeServices fakes;
  LoopbackServer server(fakes);
  server.server().start();
  ASSERT_TRUE(server.waitForStatus("listening on :8765")) << ::testing::PrintToString(server.statuses());
  PhoneClient phone;
  ASSERT_TRUE(phone.connect(8765)) << phone.lastError();
  EXPECT_TRUE(phone.receive());
}

}  // namespace
