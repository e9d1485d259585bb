#include "link/transport/BeastListener.h"

#include "link/transport/ExpectedError.h"

#include <boost/asio/error.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/socket_base.hpp>
#include <boost/asio/ip/v6_only.hpp>
#include <boost/system/system_error.hpp>

#include <chrono>

namespace transport {

namespace asio = boost::asio;
using asio::ip::tcp;

namespace {

// Sets what every listening socket of ours has: address reuse, and on IPv6 the IPv4-mapped addresses
// too, so that one socket serves both families.
void configure(tcp::acceptor& acceptor, bool ipv6) {
  boost::system::error_code ignored;
  acceptor.set_option(asio::socket_base::reuse_address(true), ignored);
  if (ipv6) acceptor.set_option(asio::ip::v6_only(false), ignored);
}

// A connection that went away before we took it: the listener itself is fine.
bool concernsOneConnection(const boost::system::error_code& error) {
  return error == asio::error::connection_aborted || error == asio::error::connection_reset ||
         error == boost::system::errc::protocol_error;
}

// A passing shortage (descriptors, buffers), after which listening goes on.
bool isShortage(const boost::system::error_code& error) {
  return error == asio::error::no_descriptors || error == asio::error::no_buffer_space ||
         error == asio::error::no_memory || error == boost::system::errc::too_many_files_open_in_system;
}

}  // namespace

std::shared_ptr<Listener> Listener::create(asio::io_context& queue, std::uint16_t port, std::string& error) {
  try {
    tcp::acceptor acceptor(queue);  // the first socket also sets up the queue's reactor, which can throw
    boost::system::error_code openError;
    acceptor.open(tcp::v6(), openError);
    const bool ipv6 = !openError;
    if (ipv6) {
      configure(acceptor, true);
    } else {
      // A kernel without IPv6: plain IPv4 on every interface.
      boost::system::error_code ipv4Error;
      acceptor.open(tcp::v4(), ipv4Error);
      if (ipv4Error) {
        error = ipv4Error.message();
        return nullptr;
      }
      configure(acceptor, false);
    }
    return std::make_shared<BeastListener>(queue, port, std::move(acceptor), ipv6);
  } catch (const boost::system::system_error& failure) {
    error = failure.code().message();
    return nullptr;
  }
}

BeastListener::BeastListener(asio::io_context& queue, std::uint16_t port, tcp::acceptor acceptor, bool ipv6)
    : queue_(queue), port_(port), ipv6_(ipv6), acceptor_(std::move(acceptor)), backoff_(queue) {}

void BeastListener::start(StateHandler onState, ConnectionHandler onNewConnection) {
  asio::post(queue_, [self = shared_from_this(), onState = std::move(onState),
                      onNewConnection = std::move(onNewConnection)]() mutable {
    if (self->started_ || self->cancelled_) return;
    self->started_ = true;
    self->onState_ = std::move(onState);
    self->onNewConnection_ = std::move(onNewConnection);
    self->bindAndListen();
  });
}

void BeastListener::bindAndListen() {
  boost::system::error_code error;
  acceptor_.bind(tcp::endpoint(ipv6_ ? tcp::v6() : tcp::v4(), port_), error);
  // IPv6 switched off by the system leaves the socket but no address to bind: fall back to IPv4.
  if (error && ipv6_ &&
      (error == asio::error::address_family_not_supported ||
       error == boost::system::errc::address_not_available) &&
      reopenAsIPv4(error)) {
    acceptor_.bind(tcp::endpoint(tcp::v4(), port_), error);
  }
  if (!error) acceptor_.listen(asio::socket_base::max_listen_connections, error);
  if (error) {
    fail(error);
    return;
  }
  if (onState_) onState_(ListenerState::ready, {});
  acceptNext();
}

bool BeastListener::reopenAsIPv4(boost::system::error_code& error) {
  boost::system::error_code ignored;
  acceptor_.close(ignored);
  acceptor_.open(tcp::v4(), error);
  if (error) return false;
  configure(acceptor_, false);
  ipv6_ = false;
  return true;
}

void BeastListener::acceptNext() {
  acceptor_.async_accept([self = shared_from_this()](const boost::system::error_code& error, tcp::socket socket) {
    self->onAccepted(error, std::move(socket));
  });
}

void BeastListener::onAccepted(const boost::system::error_code& error, tcp::socket socket) {
  if (cancelled_ || failed_) return;
  if (!error) {
    if (onNewConnection_) onNewConnection_(Connection::make(std::move(socket)));
    acceptNext();
    return;
  }
  if (concernsOneConnection(error)) {
    acceptNext();
    return;
  }
  if (isShortage(error)) {
    // Out of descriptors: wait a moment for some to be freed instead of spinning on the same error.
    backoff_.expires_after(std::chrono::milliseconds(100));
    backoff_.async_wait([self = shared_from_this()](const boost::system::error_code& waitError) {
      if (isExpectedError(waitError) || self->cancelled_) return;
      self->acceptNext();
    });
    return;
  }
  fail(error);
}

void BeastListener::fail(const boost::system::error_code& error) {
  failed_ = true;
  boost::system::error_code ignored;
  acceptor_.close(ignored);
  if (onState_) onState_(ListenerState::failed, error.message());
}

void BeastListener::cancel() {
  asio::post(queue_, [self = shared_from_this()] {
    if (self->cancelled_) return;
    self->cancelled_ = true;
    boost::system::error_code ignored;
    self->acceptor_.close(ignored);
    self->backoff_.cancel();
    if (self->onState_) self->onState_(ListenerState::cancelled, {});
    self->onState_ = nullptr;
    self->onNewConnection_ = nullptr;
  });
}

}  // namespace transport
