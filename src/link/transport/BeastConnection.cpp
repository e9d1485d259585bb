#include "link/transport/BeastConnection.h"

#include "link/transport/AddressText.h"
#include "link/transport/ExpectedError.h"

#include <boost/asio/buffer.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/websocket/stream_base.hpp>

#include <chrono>
#include <limits>

namespace transport {

namespace websocket = boost::beast::websocket;

namespace {

constexpr std::size_t readAreaSize = 64 * 1024;

// The error as the log shows it: the message, then its category and value.
std::string errorText(const boost::system::error_code& error) {
  return error.message() + " [" + error.to_string() + "]";
}

}  // namespace

std::shared_ptr<Connection> Connection::make(boost::asio::ip::tcp::socket socket) {
  return std::make_shared<BeastConnection>(std::move(socket));
}

BeastConnection::BeastConnection(boost::asio::ip::tcp::socket socket, std::chrono::milliseconds handshakeTimeout)
    : ws_(std::move(socket)), handshakeTimeout_(handshakeTimeout) {
  // Read once here: remote_endpoint() throws or fails once the peer is gone.
  boost::system::error_code error;
  const auto remote = ws_.next_layer().remote_endpoint(error);
  if (error) {
    endpoint_ = "unknown endpoint";
  } else {
    endpoint_ = endpointText(remote);
    remoteHost_ = canonicalAddress(remote.address());
  }
  // Messages are small and each leaves in one write: send them now rather than wait for an ACK.
  ws_.next_layer().set_option(boost::asio::ip::tcp::no_delay(true), error);
}

std::shared_ptr<BeastConnection> BeastConnection::self() {
  return std::static_pointer_cast<BeastConnection>(shared_from_this());
}

void BeastConnection::start(StateHandler handler) {
  if (phase_ != Phase::idle) return;
  onState_ = std::move(handler);
  phase_ = Phase::handshaking;

  websocket::stream_base::timeout timeouts{};
  timeouts.handshake_timeout = handshakeTimeout_;  // also bounds the close handshake of cancel()
  timeouts.idle_timeout = websocket::stream_base::none();
  timeouts.keep_alive_pings = false;
  ws_.set_option(timeouts);
  ws_.read_message_max(std::numeric_limits<std::uint64_t>::max());
  ws_.auto_fragment(false);
  readArea_.resize(readAreaSize);

  // The first report comes from the queue, not from inside start(), as every later one does.
  boost::asio::post(ws_.get_executor(), [self = self()] {
    if (self->phase_ == Phase::handshaking) self->report(ConnectionState::preparing);
  });
  ws_.async_accept([self = self()](const boost::system::error_code& error) { self->onAccepted(error); });
}

void BeastConnection::onAccepted(const boost::system::error_code& error) {
  if (phase_ != Phase::handshaking) return;  // cancelled meanwhile: already reported
  if (error) {
    finish(ConnectionState::failed, error.message());
    return;
  }
  phase_ = Phase::ready;
  report(ConnectionState::ready);  // the greeting sent from here joins sends_ first
  if (phase_ != Phase::ready) return;
  while (!waiting_.empty()) {
    sends_.push_back(std::move(waiting_.front()));
    waiting_.pop_front();
  }
  writeNext();
}

void BeastConnection::receiveMessage(ReceiveCompletion completion) {
  if (phase_ != Phase::ready || receiving_) return;
  receiving_ = std::move(completion);
  ws_.async_read_some(boost::asio::buffer(readArea_),
                      [self = self()](const boost::system::error_code& error, std::size_t bytes) {
                        self->onRead(error, bytes);
                      });
}

void BeastConnection::onRead(const boost::system::error_code& error, std::size_t bytes) {
  auto completion = std::move(receiving_);
  receiving_ = nullptr;
  if (error && cancelled_ && isExpectedError(error)) return;  // our own cancel: reported already
  if (phase_ == Phase::finished) return;                      // whatever came after the end
  std::string data(readArea_.data(), bytes);
  if (error) {
    if (completion) completion(std::move(data), false, false, errorText(error));
    finish(ConnectionState::failed, error.message());
    return;
  }
  // Beast hands over only data frames, so every message carries a text or binary opcode.
  if (completion) completion(std::move(data), ws_.is_message_done(), true, std::nullopt);
}

void BeastConnection::send(std::shared_ptr<const std::string> text, SendCompletion completion) {
  if (phase_ == Phase::finished) {
    boost::asio::post(ws_.get_executor(), [completion = std::move(completion)] {
      if (completion) completion(std::string("the connection is closed"));
    });
    return;
  }
  PendingSend pending{std::move(text), std::move(completion)};
  if (phase_ != Phase::ready) {
    waiting_.push_back(std::move(pending));
    return;
  }
  sends_.push_back(std::move(pending));
  writeNext();
}

void BeastConnection::writeNext() {
  if (inFlight_ || sends_.empty() || phase_ != Phase::ready) return;
  inFlight_ = sends_.front().text;
  ws_.text(true);
  ws_.async_write(boost::asio::buffer(*inFlight_),
                  [self = self()](const boost::system::error_code& error, std::size_t) {
                    self->onWritten(error);
                  });
}

void BeastConnection::onWritten(const boost::system::error_code& error) {
  inFlight_.reset();
  if (sends_.empty()) return;  // failed by finish() while in flight
  auto done = std::move(sends_.front());
  sends_.pop_front();
  if (done.completion) done.completion(error ? std::optional<std::string>(error.message()) : std::nullopt);
  writeNext();
}

void BeastConnection::cancel() {
  if (phase_ == Phase::finished) return;
  cancelled_ = true;
  const bool wasReady = phase_ == Phase::ready;
  finish(ConnectionState::cancelled, {});
  if (wasReady) {
    // Say goodbye with a close frame; the socket goes when the peer answers or the timeout passes.
    ws_.async_close(websocket::close_code::going_away,
                    [self = self()](const boost::system::error_code&) {
                      boost::system::error_code ignored;
                      self->ws_.next_layer().close(ignored);
                    });
  } else {
    boost::system::error_code ignored;
    ws_.next_layer().close(ignored);
  }
}

void BeastConnection::finish(ConnectionState state, const std::string& description) {
  phase_ = Phase::finished;
  if (state != ConnectionState::cancelled) {
    boost::system::error_code ignored;
    ws_.next_layer().close(ignored);
  }
  std::deque<PendingSend> unsent;
  unsent.swap(waiting_);
  if (!sends_.empty()) {
    // The front may be in flight: inFlight_ keeps its text, and its completion finds the queue empty.
    for (auto& pending : sends_) unsent.push_back(std::move(pending));
    sends_.clear();
  }
  const std::string reason = state == ConnectionState::cancelled ? "the connection was cancelled"
                                                                 : "the connection failed: " + description;
  auto handler = std::move(onState_);
  onState_ = nullptr;  // the handler holds this connection: let go of it after the last report
  boost::asio::post(ws_.get_executor(), [self = self(), handler = std::move(handler), state, description,
                                         unsent = std::move(unsent), reason]() mutable {
    if (handler) handler(state, description);
    for (auto& pending : unsent) {
      if (pending.completion) pending.completion(reason);
    }
  });
}

void BeastConnection::report(ConnectionState state, const std::string& description) {
  if (onState_) onState_(state, description);
}

}  // namespace transport
