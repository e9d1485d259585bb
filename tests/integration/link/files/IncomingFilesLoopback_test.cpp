#include "link/files/Base64.h"
#include "link/transport/Connection.h"
#include "link/WebSocketServer.h"
#include "state/HistoryStore.h"
#include "support/FakeServices.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/PhoneClient.h"
#include "support/PseudoRandomBytes.h"
#include "support/TemporaryHome.h"
#include "support/WebSocketServerProbe.h"

#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/json/serialize.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string tag = "[WebSocketServer] ";

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string start(const std::string& name, std::size_t size) {
  return boost::json::serialize(boost::json::object{
      {"action", "file_transfer_start"}, {"fileName", name}, {"fileSize", size}});
}

std::string chunk(const std::string& name, const std::string& fileData, bool isLast) {
  return boost::json::serialize(boost::json::object{
      {"action", "file_chunk"}, {"fileName", name}, {"fileData", fileData}, {"isLast", isLast}});
}

// The hidden part files of unfinished transfers in a folder.
std::vector<fs::path> partFiles(const fs::path& folder) {
  std::vector<fs::path> parts;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().native();
    if (name.starts_with(".tessaro-") && name.ends_with(".part")) parts.push_back(entry.path());
  }
  return parts;
}

// Base64 as mail and some phone libraries write it: lines of 76 characters, CR LF between them, and a
// stray space now and then.
std::string withLineBreaks(const std::string& text) {
  std::string broken;
  for (std::size_t i = 0; i < text.size(); i += 76) {
    if (i > 0) broken += (i / 76) % 7 == 0 ? "\r\n " : "\r\n";
    broken += text.substr(i, 76);
  }
  return broken;
}

// Files from a phone through the real transport, dispatcher and file handling.
class IncomingFilesLoopback : public ::testing::Test {
 protected:
  void SetUp() override {
    downloads = TemporaryHome::current() / ::testing::UnitTest::GetInstance()->current_test_info()->name() /
                "Downloads";
    fs::create_directories(downloads);
    fakes.hostInfo.setDownloadsFolder(downloads);
    ASSERT_TRUE(server.start());
    connectGreeted(phone);
  }

  void connectGreeted(PhoneClient& client) {
    ASSERT_TRUE(client.connect(server.port())) << client.lastError();
    ASSERT_TRUE(client.receive());
  }

  // Sends the messages and waits until the server has handled the last of them.
  void sends(PhoneClient& client, const std::vector<std::string>& messages) {
    const std::size_t before = server.handedOver().size();
    for (const auto& message : messages) ASSERT_TRUE(client.sendText(message, std::chrono::seconds(20)));
    ASSERT_TRUE(server.waitForHandOvers(before + messages.size(), std::chrono::seconds(20)));
    WebSocketServerProbe::onQueue(server.server(), [] {});
    fakes.mainQueue.drain();
  }

  std::vector<FileTransferRecord> records() const { return server.store()->fileTransfers.get(); }

  FakeServices fakes;
  LogCapture log;
  LoopbackServer server{fakes};
  PhoneClient phone;
  fs::path downloads;
};

TEST_F(IncomingFilesLoopback, Base64WithAndWithoutLineBreaksGivesTheSameBytes) {
  // Chunks of unequal sizes, one larger than any before it, so that the receive buffer and the decode
  // buffer are both reused and grown.
  const std::string content = pseudoRandomBytes(3 * 1'048'576 + 12'345, 7);
  const std::vector<std::size_t> sizes = {1'048'576, 300'001, 1'500'000, 3 * 1'048'576 + 12'345 - 2'848'577};
  for (const bool broken : {false, true}) {
    const std::string name = broken ? "broken.bin" : "plain.bin";
    std::vector<std::string> messages = {start(name, content.size())};
    std::size_t offset = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      const std::string text = base64::encode(content.substr(offset, sizes[i]));
      offset += sizes[i];
      messages.push_back(chunk(name, broken ? withLineBreaks(text) : text, i + 1 == sizes.size()));
    }
    ASSERT_EQ(offset, content.size());
    sends(phone, messages);
    EXPECT_EQ(readFile(downloads / name), content) << name;
  }
  ASSERT_EQ(records().size(), 2u);
  EXPECT_TRUE(records()[0].isCompleted);
  EXPECT_TRUE(records()[1].isCompleted);
}

TEST_F(IncomingFilesLoopback, PhoneThatLeavesClosesItsFilesAndLeavesThePartBehind) {
  PhoneClient other;
  connectGreeted(other);
  sends(phone, {start("cut.bin", 10), chunk("cut.bin", base64::encode("half!"), false)});
  sends(other, {start("whole.bin", 4), chunk("whole.bin", base64::encode("ab"), false)});
  ASSERT_EQ(WebSocketServerProbe::incomingFileSessionCount(server.server()), 2u);

  phone.drop();
  ASSERT_TRUE(fakes.mainQueue.drainUntil(
      [&] { return WebSocketServerProbe::incomingFileSessionCount(server.server()) == 1; }));
  auto parts = partFiles(downloads);
  ASSERT_EQ(parts.size(), 2u);
  std::vector<std::string> contents{readFile(parts[0]), readFile(parts[1])};
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"ab", "half!"}));
  EXPECT_FALSE(fs::exists(downloads / "cut.bin")) << "a file cut off halfway looks complete";
  EXPECT_FALSE(records().back().isCompleted);

  // A later chunk of the abandoned name finds no file; the other phone's transfer goes on.
  sends(other, {chunk("cut.bin", base64::encode("rest"), true), chunk("whole.bin", base64::encode("cd"), true)});
  parts = partFiles(downloads);
  ASSERT_EQ(parts.size(), 1u) << "only the abandoned one's part stays";
  EXPECT_EQ(readFile(parts[0]), "half!");
  EXPECT_EQ(readFile(downloads / "whole.bin"), "abcd");
}

TEST_F(IncomingFilesLoopback, APhoneHasAtMostSixteenFilesOpen) {
  std::vector<std::string> starts;
  for (std::size_t i = 0; i <= WebSocketServer::maxIncomingFilesPerConnection; ++i) {
    starts.push_back(start("f" + std::to_string(i) + ".bin", 1));
  }
  starts.push_back(start("f0.bin", 1));  // a new start of an open name replaces it: no more open
  sends(phone, starts);
  EXPECT_EQ(log.linesStartingWith(tag + "Failed to create file handle: ").size(), 1u);
  EXPECT_TRUE(log.contains(tag + "Failed to create file handle: Too many open files"));
  EXPECT_EQ(WebSocketServerProbe::incomingFileSessionCount(server.server()), 16u);
  EXPECT_EQ(records().size(), 17u) << "sixteen starts and the replacing one; none for the refused start";
  EXPECT_EQ(partFiles(downloads).size(), 16u);

  // Another phone has its own sixteen; a finished file makes room again.
  PhoneClient other;
  connectGreeted(other);
  sends(other, {start("g.bin", 1), chunk("g.bin", base64::encode("g"), true)});
  EXPECT_EQ(readFile(downloads / "g.bin"), "g");
  sends(phone, {chunk("f3.bin", base64::encode("3"), true), start("f16.bin", 1),
                chunk("f16.bin", base64::encode("x"), true)});
  EXPECT_EQ(readFile(downloads / "f16.bin"), "x");
  EXPECT_EQ(log.linesStartingWith(tag + "Failed to create file handle: ").size(), 1u);
}

TEST_F(IncomingFilesLoopback, MessageAboveSixtyFourMiBIsRefusedWithOneLogLine) {
  // A frame header alone announces the size: the server refuses before reading the payload.
  boost::asio::io_context io;
  boost::beast::websocket::stream<boost::asio::ip::tcp::socket> client(io);
  client.next_layer().connect({boost::asio::ip::address_v4::loopback(), server.port()});
  client.handshake("127.0.0.1", "/");
  const std::string endpoint = "127.0.0.1:" + std::to_string(client.next_layer().local_endpoint().port());
  const std::uint64_t announced = 512ull * 1'048'576;
  std::string header = {'\x81', '\xff'};
  for (int shift = 56; shift >= 0; shift -= 8) header.push_back(static_cast<char>((announced >> shift) & 0xff));
  header += std::string("\x01\x02\x03\x04{\"action\":", 14);
  boost::asio::write(client.next_layer(), boost::asio::buffer(header));
  boost::beast::flat_buffer buffer;
  boost::system::error_code error;
  while (!error) client.read(buffer, error);  // the greeting, then the close
  EXPECT_EQ(client.reason().code, 1009);

  ASSERT_TRUE(log.waitFor(tag + "Connection " + endpoint + " failed: ", true));
  EXPECT_EQ(log.linesStartingWith(tag + "Message from " + endpoint).size(), 1u);
  EXPECT_TRUE(log.contains(tag + "Message from " + endpoint + " refused: larger than 67108864 bytes (closed with 1009)"));
  EXPECT_TRUE(log.linesStartingWith(tag + "Receive error from " + endpoint).empty());

  // The server goes on serving the other phone.
  sends(phone, {R"({"action":"device_info","name":"still here"})"});
}

}  // namespace
