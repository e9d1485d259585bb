#pragma once

#include "link/transport/Connection.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/websocket/stream.hpp>

#include <chrono>
#include <deque>
#include <vector>

namespace transport {

// Connection over a Beast WebSocket stream on the server queue. Each asynchronous step holds the
// connection through shared_from_this(), so it lives as long as an operation of its own is pending.
class BeastConnection final : public Connection {
 public:
  static constexpr std::chrono::milliseconds defaultHandshakeTimeout{30'000};

  explicit BeastConnection(boost::asio::ip::tcp::socket socket,
                           std::chrono::milliseconds handshakeTimeout = defaultHandshakeTimeout);

  const std::string& endpoint() const override { return endpoint_; }
  const std::optional<std::string>& remoteHost() const override { return remoteHost_; }

  void start(StateHandler handler) override;
  void receiveMessage(ReceiveCompletion completion) override;
  void send(std::shared_ptr<const std::string> text, SendCompletion completion) override;
  std::size_t queuedSends() const override { return sends_.size() + waiting_.size(); }
  void cancel() override;

 private:
  enum class Phase { idle, handshaking, ready, finished };
  struct PendingSend {
    std::shared_ptr<const std::string> text;
    SendCompletion completion;
  };

  std::shared_ptr<BeastConnection> self();
  void onAccepted(const boost::system::error_code& error);
  void onRead(const boost::system::error_code& error, std::size_t bytes);
  void writeNext();
  void onWritten(const boost::system::error_code& error);
  void report(ConnectionState state, const std::string& description = {});
  // Reports failed or cancelled once, closes the socket and fails the sends that never left.
  void finish(ConnectionState state, const std::string& description);

  boost::beast::websocket::stream<boost::asio::ip::tcp::socket> ws_;
  std::string endpoint_;
  std::optional<std::string> remoteHost_;
  StateHandler onState_;
  std::chrono::milliseconds handshakeTimeout_;
  Phase phase_ = Phase::idle;
  bool cancelled_ = false;

  ReceiveCompletion receiving_;
  std::vector<char> readArea_;

  // sends_ leave in order once ready, one in flight at its front; waiting_ holds what was sent before
  // the handshake completed, so that the greeting sent on ready goes out first.
  std::deque<PendingSend> sends_;
  std::deque<PendingSend> waiting_;
  // The text of the write in flight, kept alive until its completion even when the queue is failed.
  std::shared_ptr<const std::string> inFlight_;
};

}  // namespace transport
