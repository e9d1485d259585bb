#include "link/transport/SocketOwner.h"
#include "support/OtherUsersSocket.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

namespace {

namespace asio = boost::asio;
using asio::ip::tcp;

constexpr uid_t nobody = OtherUsersSocket::uid;

struct Ends {
  tcp::endpoint remote;
  tcp::endpoint local;
};

struct Family {
  const char* label;
  const char* listenOn;
  const char* connectTo;
};

class LocalPeerOwner : public ::testing::TestWithParam<Family> {};

TEST_P(LocalPeerOwner, IsTheUserOfThePeersSocket) {
  asio::io_context context;
  tcp::acceptor acceptor(context, tcp::endpoint(asio::ip::make_address(GetParam().listenOn), 0));
  tcp::socket client(context);
  client.connect(tcp::endpoint(asio::ip::make_address(GetParam().connectTo), acceptor.local_endpoint().port()));
  tcp::socket accepted = acceptor.accept();
  const auto remote = accepted.remote_endpoint();
  const auto local = accepted.local_endpoint();
  EXPECT_TRUE(transport::isLocalPeer(remote, local));
  EXPECT_EQ(transport::localPeerOwner(remote, local), ::geteuid());
  EXPECT_EQ(transport::localPeerOwnerFromProcNet(remote, local), ::geteuid());

  client.close();
  accepted.close();
}

INSTANTIATE_TEST_SUITE_P(Families, LocalPeerOwner,
                         ::testing::Values(Family{"IPv4", "127.0.0.1", "127.0.0.1"},
                                           Family{"OtherLoopbackAddress", "0.0.0.0", "127.0.0.2"},
                                           Family{"IPv6", "::1", "::1"},
                                           Family{"IPv4OnADualStackSocket", "::", "127.0.0.1"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(LocalPeer, IsALoopbackAddressOrOurOwnAddress) {
  const auto at = [](const char* address, unsigned short port) { return tcp::endpoint(asio::ip::make_address(address), port); };
  EXPECT_TRUE(transport::isLocalPeer(at("127.0.0.1", 1), at("127.0.0.1", 8765)));
  EXPECT_TRUE(transport::isLocalPeer(at("::ffff:127.3.2.1", 1), at("::ffff:127.0.0.1", 8765)));
  EXPECT_TRUE(transport::isLocalPeer(at("::1", 1), at("::1", 8765)));
  EXPECT_TRUE(transport::isLocalPeer(at("::ffff:192.168.1.20", 1), at("::ffff:192.168.1.20", 8765)));
  EXPECT_FALSE(transport::isLocalPeer(at("::ffff:192.168.1.21", 1), at("::ffff:192.168.1.20", 8765)));
  EXPECT_FALSE(transport::isLocalPeer(at("fe80::1", 1), at("fe80::2", 8765)));
}

TEST(LocalPeer, NoSuchSocketHasNoOwner) {
  asio::io_context context;
  tcp::acceptor acceptor(context, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  const auto local = acceptor.local_endpoint();
  const tcp::endpoint nowhere(asio::ip::make_address("127.0.0.1"), 1);
  EXPECT_EQ(transport::localPeerOwner(nowhere, local), std::nullopt);
  EXPECT_EQ(transport::localPeerOwnerFromProcNet(nowhere, local), std::nullopt);
}

TEST(LocalPeer, AnotherUsersSocketIsTheirs) {
  asio::io_context context;
  tcp::acceptor acceptor(context, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  OtherUsersSocket other(acceptor.local_endpoint().port());
  if (other.unavailable()) GTEST_SKIP() << "needs root to become another user";
  ASSERT_TRUE(other.connected());
  tcp::socket accepted = acceptor.accept();
  EXPECT_EQ(transport::localPeerOwner(accepted.remote_endpoint(), accepted.local_endpoint()), nobody);
  EXPECT_EQ(transport::localPeerOwnerFromProcNet(accepted.remote_endpoint(), accepted.local_endpoint()), nobody);
}

}  // namespace
