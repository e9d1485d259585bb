#pragma once

#include "link/transport/ConnectionState.h"

#include <boost/asio/ip/tcp.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace transport {

// One phone's WebSocket connection (server side, version 13, pings answered by the layer itself).
// Every member is called on the server queue, and every handler runs there.
//
// State reports: ready once the WebSocket handshake has completed; failed (with a description) when
// the socket is gone by the peer's doing: end of stream, reset, a close frame, a handshake that fails
// or does not complete within 30 seconds; cancelled once cancel() has taken effect. Exactly one of
// failed and cancelled is reported, once.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  using StateHandler = std::function<void(ConnectionState state, const std::string& errorDescription)>;
  // One completion per receiveMessage(): bytes of a part of the current message, whether the message is
  // now complete, whether it carries WebSocket message metadata (text or binary opcode), and an error
  // in its textual form. After an error no further completion comes.
  using ReceiveCompletion = std::function<void(std::string bytes, bool isComplete,
                                               bool isWebSocketMessage,
                                               std::optional<std::string> error)>;
  using SendCompletion = std::function<void(std::optional<std::string> errorDescription)>;

  static std::shared_ptr<Connection> make(boost::asio::ip::tcp::socket socket);
  virtual ~Connection() = default;

  // The remote address and port as text, taken once at accept time.
  virtual const std::string& endpoint() const = 0;
  // The remote address alone (IPv4 without "::ffff:"); absent when the endpoint is no host and port.
  virtual const std::optional<std::string>& remoteHost() const = 0;

  virtual void start(StateHandler handler) = 0;
  virtual void receiveMessage(ReceiveCompletion completion) = 0;
  // Sends the text as one complete text message. Sends made before the connection is ready wait,
  // in order, until it is. One write is in flight at a time; the rest queue behind it.
  virtual void send(std::shared_ptr<const std::string> text, SendCompletion completion) = 0;
  // Sends handed over whose completion has not run yet.
  virtual std::size_t queuedSends() const = 0;
  virtual void cancel() = 0;
};

}  // namespace transport
