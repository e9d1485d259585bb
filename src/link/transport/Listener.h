#pragma once

#include "link/transport/Connection.h"
#include "link/transport/ConnectionState.h"

#include <boost/asio/io_context.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace transport {

// A TCP listener on every interface (IPv6 with IPv4-mapped addresses, plain IPv4 where IPv6 is off)
// with address reuse. It lives on the server queue: its handlers run there.
class Listener {
 public:
  using StateHandler = std::function<void(ListenerState state, const std::string& errorDescription)>;
  using ConnectionHandler = std::function<void(std::shared_ptr<Connection> connection)>;

  // Fails (nullptr, with `error` set) only when no socket can be created at all; a bind or listen
  // failure is reported later as the failed state.
  static std::shared_ptr<Listener> create(boost::asio::io_context& queue, std::uint16_t port,
                                          std::string& error);
  virtual ~Listener() = default;

  virtual std::uint16_t port() const = 0;
  virtual void start(StateHandler onState, ConnectionHandler onNewConnection) = 0;
  // Callable from any thread; the cancelled state follows on the server queue.
  virtual void cancel() = 0;
};

}  // namespace transport
