#pragma once

#include "link/transport/Connection.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>

#include <array>
#include <chrono>
#include <deque>

namespace transport {

// Connection over a Beast WebSocket stream on the server queue. Each asynchronous step holds the
// connection through shared_from_this(), so it lives as long as an operation of its own is pending.
class BeastConnection final : public Connection {
 public:
  static constexpr std::chrono::milliseconds defaultHandshakeTimeout{30'000};
  // A receive buffer up to this capacity is kept from one message to the next; a larger one (left by
  // an unusually large message) is given back once no next message has begun for idleRelease.
  static constexpr std::size_t keptCapacity = 8 * 1024 * 1024;
  static constexpr std::chrono::milliseconds idleRelease{2'000};

  explicit BeastConnection(boost::asio::ip::tcp::socket socket,
                           std::chrono::milliseconds handshakeTimeout = defaultHandshakeTimeout);

  const std::string& endpoint() const override { return endpoint_; }
  const std::optional<std::string>& remoteHost() const override { return remoteHost_; }
  std::optional<std::string> foreignLocalPeer() const override { return foreignLocalPeer_; }

  void start(StateHandler handler) override;
  void receiveMessage(ReceiveCompletion completion) override;
  void skipMessage(SkipCompletion completion) override;
  void receiveSkippedMessage(ReceiveCompletion completion) override;
  std::size_t receiveCapacity() const override { return buffer_.capacity(); }
  void send(std::shared_ptr<const std::string> text, SendCompletion completion) override;
  std::size_t queuedSends() const override { return sends_.size() + waiting_.size(); }
  void cancel() override;
  void expireAfter(std::chrono::milliseconds delay, std::function<void()> expired) override;
  void withdrawExpiry() override;

 private:
  enum class Phase { idle, handshaking, ready, finished };
  struct PendingSend {
    std::shared_ptr<const std::string> text;
    SendCompletion completion;
  };

  std::shared_ptr<BeastConnection> self();
  void checkLocalPeer(const boost::asio::ip::tcp::endpoint& remote);
  void onAccepted(const boost::system::error_code& error);
  void readRest();
  void onFirstPiece(const boost::system::error_code& error, std::size_t bytes);
  // Puts the piece read into smallArea_ at the start of the buffer, then reads the rest, if any.
  void continueFromSmallArea(std::size_t bytes);
  void onRead(const boost::system::error_code& error);
  void onSkipped(const boost::system::error_code& error, std::size_t bytes);
  // Whether a read error is to be reported: not after our own cancel, nor after the end.
  bool reportsReadError(const boost::system::error_code& error) const;
  ReceiveError readError(const boost::system::error_code& error) const;
  void writeNext();
  void onWritten(const boost::system::error_code& error);
  void report(ConnectionState state, const std::string& description = {});
  // Reports failed or cancelled once, closes the socket and fails the sends that never left.
  void finish(ConnectionState state, const std::string& description);

  boost::beast::websocket::stream<boost::asio::ip::tcp::socket> ws_;
  std::string endpoint_;
  std::optional<std::string> remoteHost_;
  std::optional<std::string> foreignLocalPeer_;
  StateHandler onState_;
  std::chrono::milliseconds handshakeTimeout_;
  Phase phase_ = Phase::idle;
  bool cancelled_ = false;

  ReceiveCompletion receiving_;
  SkipCompletion skipping_;
  // The whole message being received; empty (no memory) until the first receiveMessage().
  boost::beast::flat_buffer buffer_;
  // Where skipped bytes, and the first piece of a message after an oversized buffer, are read.
  std::array<char, 1024> smallArea_{};
  std::size_t skipped_ = 0;  // bytes the last skipMessage() read into smallArea_
  boost::asio::steady_timer idleTimer_;
  boost::asio::steady_timer expiry_;

  // sends_ leave in order once ready, one in flight at its front; waiting_ holds what was sent before
  // the handshake completed, so that the greeting sent on ready goes out first.
  std::deque<PendingSend> sends_;
  std::deque<PendingSend> waiting_;
  // The text of the write in flight, kept alive until its completion even when the queue is failed.
  std::shared_ptr<const std::string> inFlight_;
};

}  // namespace transport
