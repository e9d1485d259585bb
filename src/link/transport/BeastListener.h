#pragma once

#include "link/transport/Listener.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

namespace transport {

// Listener over an Asio acceptor on the server queue. Binding, listening and accepting all happen on
// the queue, so their failures arrive as the failed state, like any later one.
class BeastListener final : public Listener, public std::enable_shared_from_this<BeastListener> {
 public:
  BeastListener(boost::asio::io_context& queue, std::uint16_t port, boost::asio::ip::tcp::acceptor acceptor,
                bool ipv6);

  std::uint16_t port() const override { return port_; }
  void start(StateHandler onState, ConnectionHandler onNewConnection) override;
  void cancel() override;

 private:
  void bindAndListen();
  bool reopenAsIPv4(boost::system::error_code& error);
  void acceptNext();
  void onAccepted(const boost::system::error_code& error, boost::asio::ip::tcp::socket socket);
  void fail(const boost::system::error_code& error);

  boost::asio::io_context& queue_;
  std::uint16_t port_;
  bool ipv6_;
  boost::asio::ip::tcp::acceptor acceptor_;
  boost::asio::steady_timer backoff_;
  StateHandler onState_;
  ConnectionHandler onNewConnection_;
  bool started_ = false;
  bool failed_ = false;
  bool cancelled_ = false;
};

}  // namespace transport
