#include "support/PhoneClient.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/json/parse.hpp>

#include <limits>

namespace asio = boost::asio;
namespace websocket = boost::beast::websocket;
using asio::ip::tcp;

PhoneClient::PhoneClient() : ws_(io_) {
  ws_.read_message_max(std::numeric_limits<std::uint64_t>::max());
  ws_.auto_fragment(false);
}

PhoneClient::~PhoneClient() { drop(); }

template <class Done>
bool PhoneClient::runUntil(Done done, Milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  io_.restart();
  while (!done()) {
    if (io_.run_one_until(deadline) == 0) {
      // Either the time is up or nothing is pending that could make `done` come true.
      io_.restart();
      return done();
    }
  }
  return true;
}

bool PhoneClient::connect(std::uint16_t port, const std::string& localAddress, Milliseconds timeout) {
  boost::system::error_code error;
  auto& socket = ws_.next_layer();
  const auto local = asio::ip::make_address(localAddress, error);
  if (error) {
    lastError_ = error.message();
    return false;
  }
  socket.open(local.is_v6() ? tcp::v6() : tcp::v4(), error);
  if (!error) socket.bind(tcp::endpoint(local, 0), error);
  if (error) {
    lastError_ = error.message();
    return false;
  }
  const tcp::endpoint remote(local.is_v6() ? asio::ip::address(asio::ip::address_v6::loopback())
                                           : asio::ip::address(asio::ip::address_v4::loopback()),
                             port);
  bool done = false;
  socket.async_connect(remote, [&](const boost::system::error_code& e) {
    error = e;
    done = true;
  });
  if (!runUntil([&] { return done; }, timeout) || error) {
    lastError_ = done ? error.message() : "connect timed out";
    drop();
    return false;
  }
  localPort_ = socket.local_endpoint(error).port();
  socket.set_option(tcp::no_delay(true), error);  // frames of one message leave at once

  done = false;
  ws_.async_handshake("127.0.0.1:" + std::to_string(port), "/", [&](const boost::system::error_code& e) {
    error = e;
    done = true;
  });
  if (!runUntil([&] { return done; }, timeout) || error) {
    lastError_ = done ? error.message() : "handshake timed out";
    drop();
    return false;
  }
  open_ = true;
  readNext();
  return true;
}

void PhoneClient::readNext() {
  if (reading_ || !open_) return;
  reading_ = true;
  ws_.async_read(readBuffer_, [this](const boost::system::error_code& error, std::size_t) {
    reading_ = false;
    if (error) {
      if (error == websocket::error::closed) closeCode_ = ws_.reason().code;
      if (error != asio::error::operation_aborted) lastError_ = error.message();
      open_ = false;
      boost::system::error_code ignored;
      ws_.next_layer().close(ignored);
      return;
    }
    std::string data = boost::beast::buffers_to_string(readBuffer_.data());
    readBuffer_.consume(readBuffer_.size());
    if (!isIgnored(data)) received_.push_back({std::move(data), ws_.got_text()});
    readNext();
  });
}

std::optional<PhoneClient::Message> PhoneClient::receiveMessage(Milliseconds timeout) {
  runUntil([&] { return !received_.empty() || !open_; }, timeout);
  if (received_.empty()) return std::nullopt;
  auto message = std::move(received_.front());
  received_.pop_front();
  return message;
}

std::optional<std::string> PhoneClient::receive(Milliseconds timeout) {
  auto message = receiveMessage(timeout);
  if (!message) return std::nullopt;
  return std::move(message->data);
}

std::size_t PhoneClient::pendingMessages() {
  if (io_.stopped()) io_.restart();
  io_.poll();
  return received_.size();
}

bool PhoneClient::write(const std::vector<std::string>& parts, bool binary, bool lastIsFinal,
                        bool dropAfter, Milliseconds timeout) {
  if (!open_) {
    lastError_ = "not connected";
    return false;
  }
  ws_.binary(binary);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size() && lastIsFinal;
    boost::system::error_code error;
    bool done = false;
    ws_.async_write_some(last, asio::buffer(parts[i]), [&](const boost::system::error_code& e, std::size_t) {
      error = e;
      done = true;
    });
    if (!runUntil([&] { return done; }, timeout) || error) {
      lastError_ = done ? error.message() : "send timed out";
      return false;
    }
  }
  if (dropAfter) drop();
  return true;
}

bool PhoneClient::sendText(const std::string& text, Milliseconds timeout) {
  return write({text}, false, true, false, timeout);
}

bool PhoneClient::sendBinary(const std::string& bytes, Milliseconds timeout) {
  return write({bytes}, true, true, false, timeout);
}

bool PhoneClient::sendFrames(const std::vector<std::string>& parts, bool binary, Milliseconds timeout) {
  if (parts.empty()) return write({std::string()}, binary, true, false, timeout);
  return write(parts, binary, true, false, timeout);
}

bool PhoneClient::sendFragment(const std::string& part, bool final, bool binary, Milliseconds timeout) {
  return write({part}, binary, final, false, timeout);
}

bool PhoneClient::sendPartialAndDrop(const std::string& part, Milliseconds timeout) {
  return write({part}, false, false, true, timeout);
}

void PhoneClient::close(Milliseconds timeout) {
  if (open_) {
    bool done = false;
    ws_.async_close(websocket::close_code::normal, [&](const boost::system::error_code&) { done = true; });
    // The pending read sees the server's close frame and ends too.
    runUntil([&] { return done && !reading_; }, timeout);
  }
  drop();
}

void PhoneClient::drop() {
  open_ = false;
  boost::system::error_code ignored;
  ws_.next_layer().close(ignored);
  // Let the aborted operations finish, so that no handler outlives this call.
  if (io_.stopped()) io_.restart();
  io_.poll();
}

bool PhoneClient::waitClosed(Milliseconds timeout) {
  return runUntil([&] { return !open_; }, timeout);
}

void PhoneClient::ignoreActions(std::vector<std::string> actions) { ignoredActions_ = std::move(actions); }

bool PhoneClient::isIgnored(const std::string& data) const {
  if (ignoredActions_.empty()) return false;
  boost::system::error_code error;
  const boost::json::value message = boost::json::parse(data, error);
  if (error || !message.is_object()) return false;
  const boost::json::value* action = message.as_object().if_contains("action");
  if (action == nullptr || !action->is_string()) return false;
  for (const std::string& ignored : ignoredActions_) {
    if (action->as_string() == ignored) return true;
  }
  return false;
}
