#pragma once

#include "link/transport/ConnectionState.h"

#include <boost/asio/ip/tcp.hpp>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace transport {

// One phone's WebSocket connection (server side, version 13, pings answered by the layer itself). Its
// socket probes a silent peer (TCP keep-alive after 60 s, every 10 s, 6 tries) and fails when sent
// data stays unacknowledged for 60 s.
// Every member is called on the server queue, and every handler runs there.
//
// State reports: ready once the WebSocket handshake has completed; failed (with a description) when
// the socket is gone by the peer's doing: end of stream, reset, a close frame, a handshake that fails
// or does not complete within 30 seconds; cancelled once cancel() has taken effect. Exactly one of
// failed and cancelled is reported, once.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  using StateHandler = std::function<void(ConnectionState state, const std::string& errorDescription)>;
  // The largest message a phone may send; a larger one fails the connection with close code 1009.
  static constexpr std::size_t maxMessageBytes = 64 * 1024 * 1024;

  struct ReceiveError {
    std::string description;
    // The message was refused for exceeding maxMessageBytes.
    bool messageTooLarge = false;
  };
  // One completion per receiveMessage(): a view of one whole message, valid until the next
  // receiveMessage() (the connection keeps the buffer and its capacity), whether it carries WebSocket
  // message metadata (text or binary opcode), or an error. After an error no further completion comes.
  using ReceiveCompletion =
      std::function<void(std::string_view message, bool isWebSocketMessage, std::optional<ReceiveError> error)>;
  // One completion per skipMessage(): the count of bytes of the current message read and dropped by
  // this call, whether the message is now complete, or an error. Nothing is kept or allocated for it.
  using SkipCompletion =
      std::function<void(std::size_t bytes, bool isComplete, std::optional<ReceiveError> error)>;
  using SendCompletion = std::function<void(std::optional<std::string> errorDescription)>;

  static std::shared_ptr<Connection> make(boost::asio::ip::tcp::socket socket);
  virtual ~Connection() = default;

  // The remote address and port as text, taken once at accept time.
  virtual const std::string& endpoint() const = 0;
  // The remote address alone (IPv4 without "::ffff:"); absent when the endpoint is no host and port.
  virtual const std::optional<std::string>& remoteHost() const = 0;
  // For a peer on this computer whose socket belongs to another user than the one running us (or
  // whose owner could not be read): why it may not count as any phone. Absent for every other peer.
  virtual std::optional<std::string> foreignLocalPeer() const { return std::nullopt; }

  virtual void start(StateHandler handler) = 0;
  virtual void receiveMessage(ReceiveCompletion completion) = 0;
  // Reads a piece of the current message into a small area of the connection and forgets it: the way a
  // connection not yet admitted is read, so that it costs no receive buffer.
  virtual void skipMessage(SkipCompletion completion) = 0;
  // Receives, whole, the message whose first piece the last skipMessage() read: for a connection let
  // in while its skipping read was waiting, so that what it sends next is not lost.
  virtual void receiveSkippedMessage(ReceiveCompletion completion) = 0;
  // Capacity of the receive buffer, in bytes.
  virtual std::size_t receiveCapacity() const = 0;
  // Sends the text as one complete text message. Sends made before the connection is ready wait,
  // in order, until it is. One write is in flight at a time; the rest queue behind it.
  virtual void send(std::shared_ptr<const std::string> text, SendCompletion completion) = 0;
  // Sends handed over whose completion has not run yet.
  virtual std::size_t queuedSends() const = 0;
  virtual void cancel() = 0;
  // Runs `expired` on the server queue once `delay` has passed, unless the connection has finished or
  // the expiry was withdrawn first. A later call replaces an earlier one.
  virtual void expireAfter(std::chrono::milliseconds delay, std::function<void()> expired) = 0;
  virtual void withdrawExpiry() = 0;
};

}  // namespace transport
