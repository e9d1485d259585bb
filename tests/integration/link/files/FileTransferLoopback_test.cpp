#include "link/files/Base64.h"
#include "link/WebSocketServer.h"
#include "state/HistoryStore.h"
#include "support/FakeServices.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/PhoneClient.h"
#include "support/PseudoRandomBytes.h"
#include "support/TemporaryHome.h"
#include "support/WebSocketServerProbe.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t MiB = 1'048'576;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string start(const std::string& name, const std::string& size) {
  std::string text = boost::json::serialize(boost::json::object{{"action", "file_transfer_start"},
                                                               {"fileName", name}});
  if (!size.empty()) text.insert(text.size() - 1, R"(,"fileSize":)" + size);
  return text;
}

std::string chunk(const std::string& name, const std::string& fileData, bool isLast,
                  const std::string& action = "file_chunk") {
  return boost::json::serialize(boost::json::object{
      {"action", action}, {"fileName", name}, {"fileData", fileData}, {"isLast", isLast}});
}

// File transfer through the real server: a phone on loopback, the server's transport and dispatcher.
class FileTransferLoopback : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = TemporaryHome::current() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    downloads = folder / "Downloads";
    fs::create_directories(downloads);
    fakes.hostInfo.setDownloadsFolder(downloads);
    ASSERT_TRUE(server.start());
    progressSubscription = server.store()->fileTransfers.subscribe([this](const auto& list) {
      if (!list.empty()) progressSeen.push_back(list.front().progress);
    });
    progressSeen.clear();
    connectGreeted(phone);
  }

  void connectGreeted(PhoneClient& client) {
    ASSERT_TRUE(client.connect(server.port())) << client.lastError();
    const auto greeting = client.receive();
    ASSERT_TRUE(greeting);
    ASSERT_NE(greeting->find("\"connected\""), std::string::npos);
  }

  // Sends the messages and waits until the server has handled the last of them.
  void phoneSends(const std::vector<std::string>& messages) {
    const std::size_t before = server.handedOver().size();
    for (const auto& message : messages) ASSERT_TRUE(phone.sendText(message));
    ASSERT_TRUE(server.waitForHandOvers(before + messages.size()));
    WebSocketServerProbe::onQueue(server.server(), [] {});  // the last one has been handled
    fakes.mainQueue.drain();
  }

  bool waitForNotices(std::size_t count) {
    return fakes.mainQueue.drainUntil([&] { return fakes.notifications.added().size() >= count; });
  }

  std::vector<std::pair<std::string, std::string>> notices() const {
    std::vector<std::pair<std::string, std::string>> result;
    for (const auto& added : fakes.notifications.added()) {
      result.emplace_back(added.content.title, added.content.body);
    }
    return result;
  }

  std::vector<FileTransferRecord> records() const { return server.store()->fileTransfers.get(); }

  FakeServices fakes;
  LogCapture log;
  LoopbackServer server{fakes};
  PhoneClient phone;
  fs::path folder;
  fs::path downloads;
  Cancellable progressSubscription;
  std::vector<double> progressSeen;
};

TEST_F(FileTransferLoopback, IncomingFileLandsByteIdenticalWithItsRecordAndTwoNotices) {
  const std::string bytes = pseudoRandomBytes(3 * MiB / 2 + 5, 12345);
  const std::string text = base64::encode(bytes);
  const std::size_t cut = 4 * 300'000;  // two chunks of any size, on a quartet boundary
  phoneSends({start("DCIM/Camera/IMG_0001.jpg", std::to_string(bytes.size())),
              chunk("DCIM/Camera/IMG_0001.jpg", text.substr(0, cut), false),
              chunk("DCIM/Camera/IMG_0001.jpg", text.substr(cut), true)});

  EXPECT_TRUE(readFile(downloads / "IMG_0001.jpg") == bytes);
  std::vector<fs::path> entries(fs::directory_iterator(downloads), fs::directory_iterator{});
  EXPECT_EQ(entries, std::vector<fs::path>{downloads / "IMG_0001.jpg"});
  ASSERT_EQ(records().size(), 1u);
  const auto record = records().front();
  EXPECT_EQ(record.fileName, "IMG_0001.jpg") << "the name it was stored under";
  EXPECT_EQ(record.url, downloads / "IMG_0001.jpg");
  EXPECT_TRUE(record.isCompleted);
  EXPECT_EQ(record.progress, 1.0);
  EXPECT_EQ(notices(), (std::vector<std::pair<std::string, std::string>>{
                           {"Receiving File...", "IMG_0001.jpg (0%)"},
                           {"File Received", "Successfully received 'IMG_0001.jpg'"},
                           {"File Received", "IMG_0001.jpg (100%)"}}));
  EXPECT_TRUE(log.contains("[WebSocketServer] File handle closed for DCIM/Camera/IMG_0001.jpg"));
}

TEST_F(FileTransferLoopback, IncomingEdgesOverTheWire) {
  // "..": ignored; a chunk with no session: ignored.
  phoneSends({start("../..", "3"), chunk("../..", "YWJj", true), chunk("nobody.txt", "YWJj", true)});
  EXPECT_TRUE(fs::is_empty(downloads));
  EXPECT_TRUE(records().empty());

  // Line breaks and spaces skipped, size 0 keeps progress at 0 until the end.
  phoneSends({start("notes.txt", "0"), chunk("notes.txt", "SGVs\r\nbG8g\n", false),
              chunk("notes.txt", "V29y bGQh", false), chunk("notes.txt", "", true)});
  EXPECT_EQ(readFile(downloads / "notes.txt"), "Hello World!");
  EXPECT_EQ(progressSeen, (std::vector<double>{0, 0, 0, 0, 1.0}));

  // Undecodable text loses a piece: the file never gets its name.
  phoneSends({start("holey.txt", "0"), chunk("holey.txt", "SGVs", false), chunk("holey.txt", "not base64!", false),
              chunk("holey.txt", "bG8g", true)});
  EXPECT_FALSE(fs::exists(downloads / "holey.txt"));
  EXPECT_TRUE(records()[0].failed);

  // More bytes than announced: progress above 1, and the file is not the one announced.
  progressSeen.clear();
  phoneSends({start("over.bin", "4"), chunk("over.bin", base64::encode("123456"), false),
              chunk("over.bin", "", false, "file_transfer")});
  EXPECT_EQ(progressSeen, (std::vector<double>{0, 1.5, 1.5, 1.5}));
  EXPECT_FALSE(fs::exists(downloads / "over.bin"));
  EXPECT_TRUE(records()[0].failed);

  // A second start with the same name drops the first one's bytes and takes over.
  phoneSends({start("same.txt", "6"), chunk("same.txt", base64::encode("first"), false),
              start("same.txt", "6")});
  phoneSends({chunk("same.txt", base64::encode("second"), true)});
  EXPECT_EQ(readFile(downloads / "same.txt"), "second");
  EXPECT_FALSE(records()[1].isCompleted);
  EXPECT_TRUE(records()[0].isCompleted);
}

TEST_F(FileTransferLoopback, OutgoingFileArrivesAsStartAndThreeChunks) {
  const std::string bytes = pseudoRandomBytes(5 * MiB / 2, 12345);
  const fs::path path = folder / "clip.bin";
  std::ofstream(path, std::ios::binary) << bytes;

  server.server().sendFile(path);
  const auto first = phone.receive();
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, R"({"action":"file_transfer_start","fileName":"clip.bin","fileSize":2621440})");
  std::string received;
  std::vector<std::size_t> sizes;
  std::vector<bool> lasts;
  for (int i = 0; i < 3; ++i) {
    const auto message = phone.receiveMessage();
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->isText);
    const auto json = boost::json::parse(message->data).as_object();
    EXPECT_EQ(json.at("action").as_string(), "file_chunk");
    EXPECT_EQ(json.at("fileName").as_string(), "clip.bin");
    const auto decoded = base64::decode(json.at("fileData").as_string());
    ASSERT_TRUE(decoded);
    sizes.push_back(decoded->size());
    lasts.push_back(json.at("isLast").as_bool());
    received += *decoded;
  }
  EXPECT_EQ(sizes, (std::vector<std::size_t>{MiB, MiB, MiB / 2}));
  EXPECT_EQ(lasts, (std::vector<bool>{false, false, true}));
  EXPECT_TRUE(received == bytes);

  ASSERT_TRUE(waitForNotices(1));
  EXPECT_EQ(notices(), (std::vector<std::pair<std::string, std::string>>{
                           {"File Sent", "Successfully sent 'clip.bin' to Android"}}));
  fakes.mainQueue.drain();
  EXPECT_EQ(progressSeen, (std::vector<double>{0, 0.4, 0.8, 1.0}));
  EXPECT_TRUE(records().front().isCompleted);
  EXPECT_TRUE(records().front().isOutgoing);
}

TEST_F(FileTransferLoopback, OutgoingEdgesOverTheWire) {
  const fs::path empty = folder / "empty.txt";
  std::ofstream(empty).flush();
  const fs::path quoted = folder / "say \"hi\".txt";
  std::ofstream(quoted) << "hi";
  fs::create_directory(folder / "album");

  server.server().sendFile(empty);
  server.server().sendFile(folder / "album");
  server.server().sendFile(quoted);
  ASSERT_TRUE(waitForNotices(3));

  EXPECT_EQ(phone.receive(), R"({"action":"file_transfer_start","fileName":"empty.txt","fileSize":0})");
  const auto start = phone.receive();
  ASSERT_TRUE(start);
  EXPECT_EQ(boost::json::parse(*start).at("fileName").as_string(), "say \"hi\".txt");
  const auto data = phone.receive();
  ASSERT_TRUE(data);
  EXPECT_EQ(boost::json::parse(*data).at("fileData").as_string(), "aGk=");
  EXPECT_EQ(notices(), (std::vector<std::pair<std::string, std::string>>{
                           {"File Sent", "Successfully sent 'empty.txt' to Android"},
                           {"File Send Failed", "Could not read or send 'album'. Error: Is a directory"},
                           {"File Sent", "Successfully sent 'say \"hi\".txt' to Android"}}));
  EXPECT_FALSE(phone.receive(std::chrono::milliseconds(100)));
}

TEST_F(FileTransferLoopback, PhoneThatLeavesMidFileDoesNotHoldTheOtherBack) {
  PhoneClient leaving;
  connectGreeted(leaving);
  ASSERT_TRUE(server.waitForConnections(2));
  const fs::path path = folder / "big.bin";
  {
    std::ofstream out(path, std::ios::binary);
    out.seekp(static_cast<std::streamoff>(40 * MiB - 1));
    out.put('\0');
  }
  server.server().sendFile(path);
  ASSERT_TRUE(leaving.receive());  // the start; then it stops reading, and leaves
  leaving.drop();

  std::size_t chunks = 0;
  for (;;) {
    const auto message = phone.receive();
    ASSERT_TRUE(message);
    if (message->find("\"file_chunk\"") == std::string::npos) continue;
    ++chunks;
    if (boost::json::parse(*message).at("isLast").as_bool()) break;
  }
  EXPECT_EQ(chunks, 40u);
  ASSERT_TRUE(waitForNotices(1));
  EXPECT_EQ(notices().front().first, "File Sent");
}

}  // namespace
