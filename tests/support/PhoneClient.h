#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

// A phone for tests: a Boost.Beast WebSocket client on loopback. Every call blocks the calling thread
// until it is done or its timeout passes; nothing runs in the background between calls. While any call
// runs, the client also reads: messages that arrive are kept in order until receive() takes them, and
// pings and close frames are answered.
//
//   PhoneClient phone;
//   ASSERT_TRUE(phone.connect(port));                 // from 127.0.0.1
//   auto greeting = phone.receive();                  // the next message, or nullopt
//   phone.sendText(R"({"action":"clipboard","text":"hi"})");
//   phone.sendFrames({"{\"act", "ion\":1}"});         // one message as three frames
//   phone.sendPartialAndDrop("{\"half");               // leave in the middle of a message
//
// One thread uses one client, for one connection; a test may own many.
class PhoneClient {
 public:
  using Milliseconds = std::chrono::milliseconds;
  struct Message {
    std::string data;
    bool isText = true;
  };

  PhoneClient();
  ~PhoneClient();
  PhoneClient(const PhoneClient&) = delete;
  PhoneClient& operator=(const PhoneClient&) = delete;

  // TCP connect to 127.0.0.1:port, or from `localAddress` (any 127.x.y.z is a loopback address of its
  // own, e.g. "127.0.0.2" for a second phone address), then the WebSocket handshake.
  bool connect(std::uint16_t port, const std::string& localAddress = "127.0.0.1",
               Milliseconds timeout = std::chrono::seconds(5));

  // The next complete message; nullopt when none came within the timeout or the connection closed.
  std::optional<Message> receiveMessage(Milliseconds timeout = std::chrono::seconds(5));
  // The data of the next complete message.
  std::optional<std::string> receive(Milliseconds timeout = std::chrono::seconds(5));
  // Messages already received, without waiting beyond what is ready now.
  std::size_t pendingMessages();
  // Drops, on arrival, every message whose "action" is one of these: for tests that show the main
  // window, which asks every phone for its histories each time it appears.
  void ignoreActions(std::vector<std::string> actions);

  bool sendText(const std::string& text, Milliseconds timeout = std::chrono::seconds(5));
  bool sendBinary(const std::string& bytes, Milliseconds timeout = std::chrono::seconds(5));
  // One message as several frames, one frame per part (the last one final).
  bool sendFrames(const std::vector<std::string>& parts, bool binary = false,
                  Milliseconds timeout = std::chrono::seconds(5));
  // One frame: a non-final one begins (or continues) a message that a later final frame ends.
  bool sendFragment(const std::string& part, bool final, bool binary = false,
                    Milliseconds timeout = std::chrono::seconds(5));
  // A first, non-final frame of a message, then the TCP socket is closed without a close frame.
  bool sendPartialAndDrop(const std::string& part, Milliseconds timeout = std::chrono::seconds(5));

  // Close handshake, then the socket is closed.
  void close(Milliseconds timeout = std::chrono::seconds(5));
  // Closes the TCP socket at once, without a close frame.
  void drop();

  // Waits until the server has closed the connection (close frame or end of stream); true if it did.
  bool waitClosed(Milliseconds timeout = std::chrono::seconds(5));
  bool isOpen() const { return open_; }
  // The close code the server sent, if it sent a close frame.
  std::optional<std::uint16_t> closeCode() const { return closeCode_; }
  // The local port of this phone's TCP connection (as the server logs it in the endpoint).
  std::uint16_t localPort() const { return localPort_; }
  const std::string& lastError() const { return lastError_; }

 private:
  template <class Done>
  bool runUntil(Done done, Milliseconds timeout);
  void readNext();
  bool isIgnored(const std::string& data) const;
  bool write(const std::vector<std::string>& parts, bool binary, bool lastIsFinal, bool drop,
             Milliseconds timeout);

  boost::asio::io_context io_;
  boost::beast::websocket::stream<boost::asio::ip::tcp::socket> ws_;
  boost::beast::flat_buffer readBuffer_;
  std::deque<Message> received_;
  std::vector<std::string> ignoredActions_;
  bool reading_ = false;
  bool open_ = false;
  std::optional<std::uint16_t> closeCode_;
  std::uint16_t localPort_ = 0;
  std::string lastError_;
};
