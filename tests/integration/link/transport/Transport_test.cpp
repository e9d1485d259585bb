#include "link/ServerQueue.h"
#include "link/transport/BeastConnection.h"
#include "link/transport/Connection.h"
#include "link/transport/Listener.h"
#include "support/LoopbackServer.h"
#include "support/PhoneClient.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using transport::Connection;
using transport::ConnectionState;
using transport::ListenerState;

// What the transport reported, gathered from the server queue and awaited by the test thread.
class Reports {
 public:
  void add(std::string entry) {
    {
      std::lock_guard lock(mutex_);
      entries_.push_back(std::move(entry));
    }
    changed_.notify_all();
  }
  std::vector<std::string> entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
  }
  bool waitFor(const std::string& entry, std::chrono::milliseconds timeout = 5s) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] {
      return std::find(entries_.begin(), entries_.end(), entry) != entries_.end();
    });
  }
  bool waitForCount(const std::string& prefix, std::size_t wanted, std::chrono::milliseconds timeout = 5s) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return countLocked(prefix) >= wanted; });
  }
  std::size_t count(const std::string& prefix) const {
    std::lock_guard lock(mutex_);
    return countLocked(prefix);
  }

 private:
  std::size_t countLocked(const std::string& prefix) const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const auto& e) {
      return e.rfind(prefix, 0) == 0;
    }));
  }

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> entries_;
};

// A listener on a free port whose connections each get `onConnection` on the server queue.
class TransportTest : public ::testing::Test {
 protected:
  void listen(std::function<void(std::shared_ptr<Connection>)> onConnection) {
    for (int attempt = 0; attempt < 20; ++attempt) {
      port = LoopbackServer::freePort();
      std::string error;
      listener = transport::Listener::create(queue.context(), port, error);
      ASSERT_TRUE(listener) << error;
      listener->start(
          [this](ListenerState state, const std::string& description) {
            listenerReports.add(state == ListenerState::ready    ? "ready"
                                : state == ListenerState::failed ? "failed: " + description
                                : state == ListenerState::cancelled ? "cancelled"
                                                                    : "other");
          },
          [this, onConnection](std::shared_ptr<Connection> connection) {
            connections.push_back(connection);
            onConnection(connection);
          });
      if (listenerReports.waitFor("ready", 2s)) return;
      listener->cancel();
    }
    FAIL() << "no free port";
  }

  // Starts the connection with a handler that records every state as "state" or "state: description".
  void startRecording(const std::shared_ptr<Connection>& connection,
                      std::function<void(ConnectionState)> also = {}) {
    connection->start([this, connection, also](ConnectionState state, const std::string& description) {
      std::string entry(transport::stateName(state));
      if (!description.empty()) entry += ": " + description;
      reports.add(entry);
      if (also) also(state);
    });
  }

  void TearDown() override {
    if (listener) listener->cancel();
    queue.sync([this] {
      for (const auto& connection : connections) connection->cancel();
      connections.clear();
    });
    queue.sync([] {});
  }

  ServerQueue queue;
  std::shared_ptr<transport::Listener> listener;
  std::vector<std::shared_ptr<Connection>> connections;  // server queue only
  std::uint16_t port = 0;
  Reports listenerReports;
  Reports reports;
};

TEST_F(TransportTest, SendsBeforeReadyLeaveInOrderBehindTheGreeting) {
  listen([this](std::shared_ptr<Connection> connection) {
    for (const char* text : {"early one", "early two"}) {
      connection->send(std::make_shared<const std::string>(text), [this, text](std::optional<std::string> error) {
        reports.add(std::string("sent ") + text + (error ? " with error" : ""));
      });
    }
    reports.add("queued " + std::to_string(connection->queuedSends()));
    startRecording(connection, [this, connection](ConnectionState state) {
      if (state != ConnectionState::ready) return;
      connection->send(std::make_shared<const std::string>("greeting"), [](std::optional<std::string>) {});
    });
  });
  PhoneClient phone;
  ASSERT_TRUE(phone.connect(port));
  EXPECT_EQ(phone.receive(), "greeting");
  EXPECT_EQ(phone.receive(), "early one");
  EXPECT_EQ(phone.receive(), "early two");
  ASSERT_TRUE(reports.waitFor("sent early two"));
  EXPECT_EQ(reports.entries(), (std::vector<std::string>{"queued 2", "preparing", "ready", "sent early one",
                                                         "sent early two"}));
}

TEST_F(TransportTest, ReceiveGivesWholeMessagesInABufferThatIsReused) {
  struct Seen {
    std::string text;
    const char* data;
    std::size_t capacity;
  };
  std::vector<Seen> seen;  // server queue only, read after it is done
  listen([this, &seen](std::shared_ptr<Connection> connection) {
    startRecording(connection, [this, connection, &seen](ConnectionState state) {
      if (state != ConnectionState::ready) return;
      // The pending completion keeps the loop alive; the loop itself holds it only weakly.
      auto next = std::make_shared<std::function<void(int)>>();
      *next = [this, connection, &seen, weakNext = std::weak_ptr(next)](int left) {
        if (left == 0) return;
        connection->receiveMessage([this, connection, &seen, next = weakNext.lock(), left](
                                       std::string_view message, bool isMessage,
                                       std::optional<Connection::ReceiveError> error) {
          seen.push_back({std::string(message), message.data(), connection->receiveCapacity()});
          reports.add(std::string(error ? "error" : isMessage ? "message" : "raw"));
          (*next)(left - 1);
        });
      };
      (*next)(6);
    });
  });
  const std::string large(100'000, 'L');
  const std::string smaller(60'000, 's');
  const std::string largest(300'000, 'X');
  PhoneClient phone;
  ASSERT_TRUE(phone.connect(port));
  ASSERT_TRUE(phone.sendFrames({"ab", "cd"}));
  ASSERT_TRUE(phone.sendBinary("ef"));
  ASSERT_TRUE(phone.sendFrames({large.substr(0, 40'000), large.substr(40'000)}));
  ASSERT_TRUE(phone.sendText(smaller));
  ASSERT_TRUE(phone.sendText(large));
  ASSERT_TRUE(phone.sendText(largest));
  ASSERT_TRUE(reports.waitForCount("message", 6));
  queue.sync([] {});
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen[0].text, "abcd");
  EXPECT_EQ(seen[1].text, "ef");
  EXPECT_EQ(seen[2].text, large);
  EXPECT_EQ(seen[3].text, smaller);
  EXPECT_EQ(seen[4].text, large);
  EXPECT_EQ(seen[5].text, largest);
  // Messages no larger than one before land in the same memory: nothing allocated for them.
  EXPECT_EQ(seen[3].data, seen[2].data);
  EXPECT_EQ(seen[4].data, seen[2].data);
  EXPECT_EQ(seen[3].capacity, seen[2].capacity);
  EXPECT_EQ(seen[4].capacity, seen[2].capacity);
  EXPECT_GE(seen[5].capacity, largest.size());
}

TEST_F(TransportTest, OversizedBufferIsGivenBackWhenTheConnectionGoesIdle) {
  std::shared_ptr<Connection> accepted;
  listen([this, &accepted](std::shared_ptr<Connection> connection) {
    accepted = connection;
    startRecording(connection, [this, connection](ConnectionState state) {
      if (state != ConnectionState::ready) return;
      auto next = std::make_shared<std::function<void()>>();
      *next = [this, connection, weakNext = std::weak_ptr(next)] {
        connection->receiveMessage([this, next = weakNext.lock()](std::string_view message, bool,
                                                                  std::optional<Connection::ReceiveError> error) {
          if (error) return;
          reports.add("got " + std::to_string(message.size()) + " " + std::string(message.substr(0, 3)));
          (*next)();
        });
      };
      (*next)();
    });
  });
  const std::size_t huge = transport::BeastConnection::keptCapacity + 1'000'000;
  PhoneClient phone;
  ASSERT_TRUE(phone.connect(port));
  ASSERT_TRUE(phone.sendText("abc" + std::string(huge - 3, 'h'), 10s));
  ASSERT_TRUE(reports.waitFor("got " + std::to_string(huge) + " abc", 10s));
  std::size_t capacity = 0;
  queue.sync([&] { capacity = accepted->receiveCapacity(); });
  EXPECT_GE(capacity, huge);
  std::this_thread::sleep_for(transport::BeastConnection::idleRelease + 500ms);
  queue.sync([&] { capacity = accepted->receiveCapacity(); });
  EXPECT_EQ(capacity, 0u);
  // The next messages, small and large, still arrive whole.
  ASSERT_TRUE(phone.sendText("xyz"));
  ASSERT_TRUE(phone.sendFrames({"def", std::string(5000, 'd')}));
  EXPECT_TRUE(reports.waitFor("got 3 xyz"));
  EXPECT_TRUE(reports.waitFor("got 5003 def"));
}

TEST_F(TransportTest, SkippedMessagesAreCountedWithoutAReceiveBuffer) {
  std::vector<std::string> skipped;  // server queue only
  std::size_t capacity = 1;
  listen([this, &skipped, &capacity](std::shared_ptr<Connection> connection) {
    startRecording(connection, [this, connection, &skipped, &capacity](ConnectionState state) {
      if (state != ConnectionState::ready) return;
      auto next = std::make_shared<std::function<void(std::size_t)>>();
      *next = [this, connection, &skipped, &capacity, weakNext = std::weak_ptr(next)](std::size_t sum) {
        connection->skipMessage([this, connection, &skipped, &capacity, next = weakNext.lock(), sum](
                                    std::size_t bytes, bool complete, std::optional<Connection::ReceiveError> error) {
          if (error) return;
          if (!complete) {
            (*next)(sum + bytes);
            return;
          }
          skipped.push_back(std::to_string(sum + bytes));
          capacity = connection->receiveCapacity();
          reports.add("skipped");
          (*next)(0);
        });
      };
      (*next)(0);
    });
  });
  PhoneClient phone;
  ASSERT_TRUE(phone.connect(port));
  ASSERT_TRUE(phone.sendText(std::string(10'000, 'a')));
  ASSERT_TRUE(phone.sendFrames({"xy", std::string(3000, 'z')}));
  ASSERT_TRUE(reports.waitForCount("skipped", 2));
  queue.sync([] {});
  EXPECT_EQ(skipped, (std::vector<std::string>{"10000", "3002"}));
  EXPECT_EQ(capacity, 0u);
}

TEST_F(TransportTest, MessageAboveTheLimitIsRefusedWithCloseCode1009) {
  listen([this](std::shared_ptr<Connection> connection) {
    startRecording(connection, [this, connection](ConnectionState state) {
      if (state != ConnectionState::ready) return;
      connection->receiveMessage([this](std::string_view message, bool, std::optional<Connection::ReceiveError> error) {
        reports.add(error ? (error->messageTooLarge ? "too large" : "error") : "got " + std::to_string(message.size()));
      });
    });
  });
  // A frame header alone announces the size; the refusal comes before any payload is read.
  for (const std::uint64_t announced : {std::uint64_t{Connection::maxMessageBytes} + 1, std::uint64_t{1} << 40}) {
    boost::asio::io_context io;
    boost::beast::websocket::stream<boost::asio::ip::tcp::socket> client(io);
    client.next_layer().connect({boost::asio::ip::address_v4::loopback(), port});
    client.handshake("127.0.0.1", "/");
    std::string header = {'\x82', '\xff'};
    for (int shift = 56; shift >= 0; shift -= 8) header.push_back(static_cast<char>((announced >> shift) & 0xff));
    header += std::string("\x01\x02\x03\x04payload", 11);
    boost::asio::write(client.next_layer(), boost::asio::buffer(header));
    boost::beast::flat_buffer buffer;
    boost::system::error_code error;
    client.read(buffer, error);
    EXPECT_EQ(error, boost::beast::websocket::error::closed) << announced;
    EXPECT_EQ(client.reason().code, 1009) << announced;
  }
  ASSERT_TRUE(reports.waitForCount("failed: ", 2));
  EXPECT_EQ(reports.count("too large"), 2u);

  // Exactly at the limit still arrives whole.
  PhoneClient phone;
  ASSERT_TRUE(phone.connect(port));
  ASSERT_TRUE(phone.sendBinary(std::string(Connection::maxMessageBytes, 'm'), 30s));
  EXPECT_TRUE(reports.waitFor("got " + std::to_string(Connection::maxMessageBytes), 30s));
}

TEST_F(TransportTest, AcceptedSocketsProbeAVanishedPhone) {
  boost::asio::ip::tcp::acceptor acceptor(queue.context(), {boost::asio::ip::address_v4::loopback(), 0});
  std::promise<int> accepted;
  acceptor.async_accept([this, &accepted](const boost::system::error_code& error, boost::asio::ip::tcp::socket socket) {
    ASSERT_FALSE(error);
    const int fd = socket.native_handle();  // the descriptor moves with the socket
    connections.push_back(Connection::make(std::move(socket)));
    accepted.set_value(fd);
  });
  boost::asio::io_context io;
  boost::asio::ip::tcp::socket phone(io);
  phone.connect(acceptor.local_endpoint());
  auto future = accepted.get_future();
  ASSERT_EQ(future.wait_for(5s), std::future_status::ready);
  const int fd = future.get();
  const auto option = [fd](int level, int name) {
    int value = -1;
    socklen_t size = sizeof(value);
    EXPECT_EQ(::getsockopt(fd, level, name, &value, &size), 0);
    return value;
  };
  EXPECT_EQ(option(SOL_SOCKET, SO_KEEPALIVE), 1);
  EXPECT_EQ(option(IPPROTO_TCP, TCP_KEEPIDLE), 60);
  EXPECT_EQ(option(IPPROTO_TCP, TCP_KEEPINTVL), 10);
  EXPECT_EQ(option(IPPROTO_TCP, TCP_KEEPCNT), 6);
  EXPECT_EQ(option(IPPROTO_TCP, TCP_USER_TIMEOUT), 60'000);
  EXPECT_EQ(option(IPPROTO_TCP, TCP_NODELAY), 1);
  queue.sync([&] { acceptor.close(); });
}

TEST_F(TransportTest, PeerLeavingReportsFailedOnceAfterTheReceiveError) {
  listen([this](std::shared_ptr<Connection> connection) {
    startRecording(connection, [this, connection](ConnectionState state) {
      if (state != ConnectionState::ready) return;
      connection->receiveMessage([this](std::string_view, bool, std::optional<Connection::ReceiveError> error) {
        reports.add(error ? "receive error" : "receive");
      });
    });
  });
  PhoneClient phone;
  ASSERT_TRUE(phone.connect(port));
  phone.close();  // a close frame from the peer counts as the peer's doing
  ASSERT_TRUE(reports.waitForCount("failed: ", 1));
  queue.sync([] {});
  const auto entries = reports.entries();
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[2], "receive error");
  EXPECT_EQ(entries[3].rfind("failed: ", 0), 0u) << entries[3];
}

TEST_F(TransportTest, HandshakeThatFailsIsReportedAsFailedOnce) {
  listen([this](std::shared_ptr<Connection> connection) { startRecording(connection); });
  const std::vector<std::string> attempts = {"", "GET / HTTP/1.1\r\nHost: x\r\n\r\n", "\x16\x03\x01garbage\r\n\r\n"};
  for (const auto& request : attempts) {
    boost::asio::io_context io;
    boost::asio::ip::tcp::socket socket(io);
    socket.connect({boost::asio::ip::address_v4::loopback(), port});
    if (!request.empty()) boost::asio::write(socket, boost::asio::buffer(request));
    socket.shutdown(boost::asio::ip::tcp::socket::shutdown_send);
    std::string answer;
    boost::system::error_code error;
    boost::asio::read(socket, boost::asio::dynamic_buffer(answer), error);  // until the server closes
  }
  ASSERT_TRUE(listenerReports.waitFor("ready"));
  ASSERT_TRUE(reports.waitForCount("failed: ", attempts.size()));
  queue.sync([] {});
  EXPECT_EQ(reports.count("failed: "), attempts.size());
  EXPECT_EQ(reports.count("ready"), 0u);
  EXPECT_EQ(reports.count("cancelled"), 0u);
}

TEST_F(TransportTest, HandshakeThatDoesNotCompleteInTimeFails) {
  boost::asio::ip::tcp::acceptor acceptor(queue.context(), {boost::asio::ip::address_v4::loopback(), 0});
  acceptor.async_accept([this](const boost::system::error_code& error, boost::asio::ip::tcp::socket socket) {
    ASSERT_FALSE(error);
    auto connection = std::make_shared<transport::BeastConnection>(std::move(socket), 100ms);
    connections.push_back(connection);
    startRecording(connection);
  });
  boost::asio::io_context io;
  boost::asio::ip::tcp::socket silent(io);
  silent.connect(acceptor.local_endpoint());  // and never says a word
  ASSERT_TRUE(reports.waitForCount("failed: ", 1));
  queue.sync([&] { acceptor.close(); });
  EXPECT_EQ(reports.entries(),
            (std::vector<std::string>{"preparing", "failed: The socket was closed due to a timeout"}));
  EXPECT_EQ(transport::BeastConnection::defaultHandshakeTimeout, std::chrono::seconds(30));
}

TEST_F(TransportTest, CancelReportsCancelledOnceAndFailsWhatWasNotSent) {
  std::shared_ptr<Connection> accepted;
  listen([this, &accepted](std::shared_ptr<Connection> connection) {
    accepted = connection;
    startRecording(connection, [this, connection](ConnectionState state) {
      if (state != ConnectionState::ready) return;
      connection->receiveMessage([this](std::string_view, bool, std::optional<Connection::ReceiveError> error) {
        reports.add(error ? "receive error" : "receive");
      });
    });
  });
  PhoneClient phone;
  ASSERT_TRUE(phone.connect(port));
  ASSERT_TRUE(reports.waitFor("ready"));
  queue.sync([&] {
    accepted->cancel();
    accepted->cancel();
    accepted->send(std::make_shared<const std::string>("too late"), [this](std::optional<std::string> error) {
      reports.add(error ? "late send failed" : "late send sent");
    });
  });
  EXPECT_TRUE(phone.waitClosed());
  EXPECT_EQ(phone.closeCode(), std::optional<std::uint16_t>(1001));
  ASSERT_TRUE(reports.waitFor("late send failed"));
  queue.sync([] {});
  EXPECT_EQ(reports.entries(), (std::vector<std::string>{"preparing", "ready", "cancelled", "late send failed"}));
}

TEST_F(TransportTest, EndpointIsTakenAtAcceptForBothFamilies) {
  Reports seen;
  listen([this, &seen](std::shared_ptr<Connection> connection) {
    startRecording(connection);
    seen.add(connection->endpoint() + " host " + connection->remoteHost().value_or("none"));
  });
  PhoneClient ipv4;
  ASSERT_TRUE(ipv4.connect(port, "127.0.0.3"));
  EXPECT_TRUE(seen.waitFor("127.0.0.3:" + std::to_string(ipv4.localPort()) + " host 127.0.0.3", 5s));
  PhoneClient ipv6;
  if (!ipv6.connect(port, "::1", 1s)) GTEST_SKIP() << "no IPv6 loopback here";
  EXPECT_TRUE(seen.waitFor("[::1]:" + std::to_string(ipv6.localPort()) + " host ::1", 5s));
}

TEST_F(TransportTest, ListenerReportsCancelledOnce) {
  listen([](std::shared_ptr<Connection>) {});
  listener->cancel();
  listener->cancel();
  ASSERT_TRUE(listenerReports.waitFor("cancelled"));
  queue.sync([] {});
  EXPECT_EQ(listenerReports.entries(), (std::vector<std::string>{"ready", "cancelled"}));
  PhoneClient phone;
  EXPECT_FALSE(phone.connect(port, "127.0.0.1", 1s));
}

}  // namespace
