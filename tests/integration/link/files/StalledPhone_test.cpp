#include "link/files/Base64.h"
#include "link/WebSocketServer.h"
#include "state/HistoryStore.h"
#include "support/FakeServices.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/PhoneClient.h"
#include "support/PseudoRandomBytes.h"
#include "support/TemporaryHome.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <boost/json/parse.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;
using tcp = boost::asio::ip::tcp;

constexpr std::size_t MiB = 1'048'576;

// A phone that completes the WebSocket handshake and then never reads. Its receive buffer is made
// small (which also stops the kernel from growing it), so that what the server sends piles up in the
// server's own socket and queue instead of vanishing into this side's buffers.
class StalledPhone {
 public:
  bool connect(std::uint16_t port) {
    boost::system::error_code error;
    ws_.next_layer().open(tcp::v4(), error);
    if (error) return false;
    ws_.next_layer().set_option(boost::asio::socket_base::receive_buffer_size(4096), error);
    if (error) return false;
    bool done = false;
    ws_.next_layer().async_connect(
        tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port), [&](boost::system::error_code e) {
          if (e) {
            error = e;
            done = true;
            return;
          }
          ws_.async_handshake("127.0.0.1", "/", [&](boost::system::error_code h) {
            error = h;
            done = true;
          });
        });
    io_.run_for(5s);
    return done && !error;
  }

  // Closes the socket without a close frame, leaving unread data behind (the peer sees a reset).
  void drop() {
    boost::system::error_code ignored;
    ws_.next_layer().close(ignored);
  }

 private:
  boost::asio::io_context io_;
  boost::beast::websocket::stream<tcp::socket> ws_{io_};
};

class StalledPhoneLoopback : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = TemporaryHome::current() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(folder);
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(reading.connect(server.port())) << reading.lastError();
    ASSERT_TRUE(reading.receive());  // the greeting
    ASSERT_TRUE(stalled.connect(server.port()));
    ASSERT_TRUE(server.waitForConnections(2));
  }

  fs::path makeFile(const std::string& name, const std::string& bytes) {
    const fs::path path = folder / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // The next file the reading phone is sent, start and chunks, as the bytes it carries.
  std::optional<std::string> receiveFile(const std::string& name) {
    const auto start = reading.receive(10s);
    if (!start) return std::nullopt;
    const auto head = boost::json::parse(*start).as_object();
    EXPECT_EQ(head.at("action").as_string(), "file_transfer_start");
    EXPECT_EQ(head.at("fileName").as_string(), name);
    std::string bytes;
    for (;;) {
      const auto text = reading.receive(10s);
      if (!text) return std::nullopt;
      const auto chunk = boost::json::parse(*text).as_object();
      EXPECT_EQ(chunk.at("action").as_string(), "file_chunk");
      EXPECT_EQ(chunk.at("fileName").as_string(), name);
      const auto decoded = base64::decode(chunk.at("fileData").as_string());
      if (!decoded) return std::nullopt;
      bytes += *decoded;
      if (chunk.at("isLast").as_bool()) return bytes;
    }
  }

  std::vector<std::string> noticeTitles() const {
    std::vector<std::string> titles;
    for (const auto& added : fakes.notifications.added()) titles.push_back(added.content.title);
    return titles;
  }

  FakeServices fakes;
  LogCapture log;
  LoopbackServer server{fakes};
  PhoneClient reading;
  StalledPhone stalled;
  fs::path folder;
};

TEST_F(StalledPhoneLoopback, ThePhoneThatReadsGetsEveryFileWhileTheOtherStalls) {
  // 24 MiB go out as 32 MB of text: far more than a stalled socket's buffers take in.
  const std::string big = pseudoRandomBytes(24 * MiB, 777);
  server.server().sendFile(makeFile("big.bin", big));
  server.server().sendFile(makeFile("small.bin", "small"));

  const auto first = receiveFile("big.bin");
  ASSERT_TRUE(first) << "the reading phone was held back";
  EXPECT_TRUE(*first == big);
  EXPECT_EQ(receiveFile("small.bin"), "small");

  // Neither file is sent while a recipient still has most of it to take.
  fakes.mainQueue.drain();
  EXPECT_TRUE(noticeTitles().empty());
  const auto records = server.store()->fileTransfers.get();
  ASSERT_EQ(records.size(), 2u);
  for (const auto& record : records) {
    EXPECT_FALSE(record.isCompleted) << record.fileName;
    EXPECT_LT(record.progress, 0.9) << record.fileName;
  }

  stalled.drop();
  ASSERT_TRUE(fakes.mainQueue.drainUntil([&] { return noticeTitles().size() >= 2; }));
  EXPECT_EQ(noticeTitles(), (std::vector<std::string>{"File Sent", "File Sent"}));
  fakes.mainQueue.drain();
  for (const auto& record : server.store()->fileTransfers.get()) {
    EXPECT_TRUE(record.isCompleted) << record.fileName;
    EXPECT_EQ(record.progress, 1.0) << record.fileName;
  }
  EXPECT_EQ(reading.pendingMessages(), 0u) << "nothing is sent twice";
}

}  // namespace
