#include "link/transport/BeastConnection.h"

#include "link/transport/AddressText.h"
#include "link/transport/ExpectedError.h"
#include "link/transport/SocketOwner.h"

#include <boost/asio/buffer.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/websocket/error.hpp>
#include <boost/beast/websocket/stream_base.hpp>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <utility>

namespace transport {

namespace websocket = boost::beast::websocket;

namespace {

// A phone that vanished from the network without closing (out of range, battery dead) is noticed:
// its kernel answers keep-alive probes even while the app sleeps, and data it never acknowledges
// fails the connection after a minute.
constexpr int keepAliveIdleSeconds = 60;
constexpr int keepAliveIntervalSeconds = 10;
constexpr int keepAliveProbes = 6;
constexpr unsigned userTimeoutMilliseconds = 60'000;

void setLinkOptions(int fd) {
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof(on));
  ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &keepAliveIdleSeconds, sizeof(keepAliveIdleSeconds));
  ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &keepAliveIntervalSeconds, sizeof(keepAliveIntervalSeconds));
  ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &keepAliveProbes, sizeof(keepAliveProbes));
  ::setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &userTimeoutMilliseconds, sizeof(userTimeoutMilliseconds));
}

// The error as the log shows it: the message, then its category and value.
std::string errorText(const boost::system::error_code& error) {
  return error.message() + " [" + error.to_string() + "]";
}

}  // namespace

std::shared_ptr<Connection> Connection::make(boost::asio::ip::tcp::socket socket) {
  return std::make_shared<BeastConnection>(std::move(socket));
}

BeastConnection::BeastConnection(boost::asio::ip::tcp::socket socket, std::chrono::milliseconds handshakeTimeout)
    : ws_(std::move(socket)), handshakeTimeout_(handshakeTimeout), idleTimer_(ws_.get_executor()),
      expiry_(ws_.get_executor()) {
  // Read once here: remote_endpoint() throws or fails once the peer is gone.
  boost::system::error_code error;
  const auto remote = ws_.next_layer().remote_endpoint(error);
  if (error) {
    endpoint_ = "unknown endpoint";
  } else {
    endpoint_ = endpointText(remote);
    remoteHost_ = canonicalAddress(remote.address());
    checkLocalPeer(remote);
  }
  // Messages are small and each leaves in one write: send them now rather than wait for an ACK.
  ws_.next_layer().set_option(boost::asio::ip::tcp::no_delay(true), error);
  if (ws_.next_layer().is_open()) setLinkOptions(ws_.next_layer().native_handle());
}

// Any local user can reach a loopback port: only our own user's sockets may stand for a phone (one
// forwarded over USB, say), as the approval of an address cannot tell users apart.
void BeastConnection::checkLocalPeer(const boost::asio::ip::tcp::endpoint& remote) {
  boost::system::error_code error;
  const auto local = ws_.next_layer().local_endpoint(error);
  if (error || !isLocalPeer(remote, local)) return;
  const auto owner = localPeerOwner(remote, local);
  if (!owner) {
    foreignLocalPeer_ = "the owner of its socket could not be read";
  } else if (*owner != ::geteuid()) {
    foreignLocalPeer_ = "its socket belongs to another user (uid " + std::to_string(*owner) + ")";
  }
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
  ws_.read_message_max(maxMessageBytes);
  ws_.auto_fragment(false);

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
  if (phase_ != Phase::ready || receiving_ || skipping_) return;
  receiving_ = std::move(completion);
  buffer_.clear();
  if (buffer_.capacity() <= keptCapacity) {
    readRest();
    return;
  }
  // The buffer a read fills cannot be freed while the read waits; so after an oversized message the
  // next one begins in the small area, and the big buffer goes if nothing comes for a while.
  idleTimer_.expires_after(idleRelease);
  idleTimer_.async_wait([self = self()](const boost::system::error_code& error) {
    if (!error) self->buffer_ = boost::beast::flat_buffer();
  });
  ws_.async_read_some(boost::asio::buffer(smallArea_),
                      [self = self()](const boost::system::error_code& error, std::size_t bytes) {
                        self->onFirstPiece(error, bytes);
                      });
}

void BeastConnection::readRest() {
  // Beast reads the rest of the current message, whole, into the buffer, which grows only when a
  // message is larger than any before.
  ws_.async_read(buffer_, [self = self()](const boost::system::error_code& error, std::size_t) {
    self->onRead(error);
  });
}

void BeastConnection::onFirstPiece(const boost::system::error_code& error, std::size_t bytes) {
  idleTimer_.cancel();
  if (!error && phase_ == Phase::ready) {
    continueFromSmallArea(bytes);
    return;
  }
  onRead(error);
}

void BeastConnection::continueFromSmallArea(std::size_t bytes) {
  auto room = buffer_.prepare(bytes);
  std::memcpy(room.data(), smallArea_.data(), bytes);
  buffer_.commit(bytes);
  if (ws_.is_message_done()) {
    onRead({});
  } else {
    readRest();
  }
}

void BeastConnection::receiveSkippedMessage(ReceiveCompletion completion) {
  if (phase_ != Phase::ready || receiving_ || skipping_) return;
  receiving_ = std::move(completion);
  buffer_.clear();
  // Handed over from the queue, as every other completion is.
  boost::asio::post(ws_.get_executor(), [self = self()] {
    if (self->phase_ != Phase::ready) return;
    self->continueFromSmallArea(std::exchange(self->skipped_, 0));
  });
}

bool BeastConnection::reportsReadError(const boost::system::error_code& error) const {
  if (cancelled_ && isExpectedError(error)) return false;  // our own cancel: reported already
  return phase_ != Phase::finished;                         // whatever came after the end
}

Connection::ReceiveError BeastConnection::readError(const boost::system::error_code& error) const {
  ReceiveError failure{errorText(error)};
  failure.messageTooLarge = error == websocket::error::message_too_big;
  return failure;
}

void BeastConnection::onRead(const boost::system::error_code& error) {
  auto completion = std::move(receiving_);
  receiving_ = nullptr;
  if (error) {
    if (!reportsReadError(error)) return;
    if (completion) completion({}, false, readError(error));
    finish(ConnectionState::failed, error.message());
    return;
  }
  if (phase_ == Phase::finished) return;
  const auto data = buffer_.cdata();
  // Beast hands over only data frames, so every message carries a text or binary opcode.
  if (completion) completion(std::string_view(static_cast<const char*>(data.data()), data.size()), true, std::nullopt);
}

void BeastConnection::skipMessage(SkipCompletion completion) {
  if (phase_ != Phase::ready || receiving_ || skipping_) return;
  skipping_ = std::move(completion);
  ws_.async_read_some(boost::asio::buffer(smallArea_),
                      [self = self()](const boost::system::error_code& error, std::size_t bytes) {
                        self->onSkipped(error, bytes);
                      });
}

void BeastConnection::onSkipped(const boost::system::error_code& error, std::size_t bytes) {
  auto completion = std::move(skipping_);
  skipping_ = nullptr;
  skipped_ = bytes;
  if (error) {
    if (!reportsReadError(error)) return;
    if (completion) completion(bytes, false, readError(error));
    finish(ConnectionState::failed, error.message());
    return;
  }
  if (phase_ == Phase::finished) return;
  if (completion) completion(bytes, ws_.is_message_done(), std::nullopt);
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
  idleTimer_.cancel();
  expiry_.cancel();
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

void BeastConnection::expireAfter(std::chrono::milliseconds delay, std::function<void()> expired) {
  if (phase_ == Phase::finished) return;
  expiry_.expires_after(delay);
  // Weakly held: a pending expiry does not keep a finished connection alive.
  expiry_.async_wait([weak = std::weak_ptr<BeastConnection>(self()), expired = std::move(expired)](
                         const boost::system::error_code& error) {
    const auto self = weak.lock();
    if (error || !self || self->phase_ == Phase::finished) return;
    if (expired) expired();
  });
}

void BeastConnection::withdrawExpiry() { expiry_.cancel(); }

void BeastConnection::report(ConnectionState state, const std::string& description) {
  if (onState_) onState_(state, description);
}

}  // namespace transport
