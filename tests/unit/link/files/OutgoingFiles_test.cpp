#include "link/files/Base64.h"
#include "link/WebSocketServer.h"
#include "state/HistoryStore.h"
#include "support/FakeConnection.h"
#include "support/FakeServices.h"
#include "support/LogCapture.h"
#include "support/TemporaryHome.h"
#include "support/WebSocketServerProbe.h"

#include <boost/json/parse.hpp>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t MiB = 1'048'576;

struct Chunk {
  std::string fileName;
  std::string bytes;
  bool isLast;
};

Chunk decodeChunk(const std::string& text) {
  const auto json = boost::json::parse(text).as_object();
  EXPECT_EQ(json.at("action").as_string(), "file_chunk");
  EXPECT_EQ(json.size(), 4u);
  const auto bytes = base64::decode(json.at("fileData").as_string());
  EXPECT_TRUE(bytes.has_value());
  return {std::string(json.at("fileName").as_string()), bytes.value_or(""), json.at("isLast").as_bool()};
}

std::string contentOf(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  std::uint32_t state = seed * 2654435761u + 1;
  for (auto& b : bytes) {
    state = state * 1664525u + 1013904223u;
    b = static_cast<char>(state >> 24);
  }
  return bytes;
}

class SendingFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = TemporaryHome::current() / "outgoing" /
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(folder);
    server->historyStore = store;
    progressSubscription = store->fileTransfers.subscribe([this](const auto& list) {
      if (!list.empty()) progressSeen.push_back(list.front().progress);
    });
    progressSeen.clear();
  }

  fs::path makeFile(const std::string& name, const std::string& bytes) {
    const fs::path path = folder / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  std::shared_ptr<FakeConnection> connect(const std::string& endpoint = "127.0.0.1:50000") {
    auto phone = std::make_shared<FakeConnection>(WebSocketServerProbe::queueContext(*server), endpoint);
    WebSocketServerProbe::addConnection(*server, phone);
    return phone;
  }

  // Lets every step the server queue has been handed run, including the steps those steps post.
  void settle() {
    for (int i = 0; i < 4; ++i) WebSocketServerProbe::onQueue(*server, [] {});
  }

  bool waitForNotices(std::size_t count) {
    return services.mainQueue.drainUntil(
        [&] { return services.notifications.added().size() >= count; });
  }

  std::vector<std::pair<std::string, std::string>> notices() const {
    std::vector<std::pair<std::string, std::string>> result;
    for (const auto& added : services.notifications.added()) {
      result.emplace_back(added.content.title, added.content.body);
    }
    return result;
  }

  std::vector<FileTransferRecord> records() {
    services.mainQueue.drain();
    return store->fileTransfers.get();
  }

  FakeServices services;
  LogCapture log;
  fs::path folder;
  std::shared_ptr<HistoryStore> store = std::make_shared<HistoryStore>();
  std::shared_ptr<WebSocketServer> server = WebSocketServerProbe::make();
  Cancellable progressSubscription;
  std::vector<double> progressSeen;
};

TEST_F(SendingFiles, TwoAndAHalfMiBGoOutAsStartAndThreeChunksToEveryPhone) {
  const std::string bytes = contentOf(5 * MiB / 2, 1);
  const fs::path path = makeFile("clip.bin", bytes);
  const auto first = connect("10.0.0.2:40000");
  const auto second = connect("10.0.0.3:40000");

  server->sendFile(path);
  ASSERT_TRUE(waitForNotices(1));
  EXPECT_EQ(notices(), (std::vector<std::pair<std::string, std::string>>{
                           {"File Sent", "Successfully sent 'clip.bin' to Android"}}));

  for (const auto& phone : {first, second}) {
    const auto sent = phone->sent();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0], R"({"action":"file_transfer_start","fileName":"clip.bin","fileSize":2621440})");
    std::string received;
    std::vector<std::size_t> sizes;
    std::vector<bool> lasts;
    for (std::size_t i = 1; i < sent.size(); ++i) {
      const Chunk chunk = decodeChunk(sent[i]);
      EXPECT_EQ(chunk.fileName, "clip.bin");
      sizes.push_back(chunk.bytes.size());
      lasts.push_back(chunk.isLast);
      received += chunk.bytes;
    }
    EXPECT_EQ(sizes, (std::vector<std::size_t>{MiB, MiB, MiB / 2}));
    EXPECT_EQ(lasts, (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(received == bytes);
  }

  const auto record = records().front();
  EXPECT_EQ(record.fileName, "clip.bin");
  EXPECT_EQ(record.url, path);
  EXPECT_EQ(record.fileSize, 2'621'440);
  EXPECT_TRUE(record.isOutgoing);
  EXPECT_TRUE(record.isCompleted);
  EXPECT_EQ(progressSeen, (std::vector<double>{0.0, 0.4, 0.8, 1.0}));
}

TEST_F(SendingFiles, ZeroByteFileSendsOnlyTheStartAndIsCompletedOnceItHasGoneOut) {
  const auto phone = connect();
  phone->holdSends(true);
  server->sendFile(makeFile("empty.txt", ""));
  ASSERT_TRUE(phone->waitForHeld(1));
  ASSERT_TRUE(waitForNotices(1));
  EXPECT_EQ(phone->sent(), std::vector<std::string>{
                               R"({"action":"file_transfer_start","fileName":"empty.txt","fileSize":0})"});
  EXPECT_EQ(notices().front(), std::make_pair(std::string("File Sent"),
                                              std::string("Successfully sent 'empty.txt' to Android")));
  const auto record = records().front();
  EXPECT_EQ(record.fileSize, 0);
  EXPECT_EQ(record.progress, 1.0);
  EXPECT_TRUE(record.isCompleted);
}

TEST_F(SendingFiles, WithNoPhoneTheFileIsNotSentAndItsRowSaysItFailed) {
  server->sendFile(makeFile("alone.bin", contentOf(MiB + 1, 2)));
  ASSERT_TRUE(waitForNotices(1));
  EXPECT_EQ(notices(), (std::vector<std::pair<std::string, std::string>>{
                           {"File Send Failed", "Could not read or send 'alone.bin'. Error: No phone is connected"}}));
  EXPECT_TRUE(log.contains("[WebSocketServer] Failed to read/send file: No phone is connected"));
  ASSERT_EQ(records().size(), 1u);
  EXPECT_EQ(records().front().fileName, "alone.bin");
  EXPECT_TRUE(records().front().failed);
  EXPECT_FALSE(records().front().isCompleted);
}

TEST_F(SendingFiles, APhoneThatGoesBeforeItIsHandedTheWholeFileLeavesItFailed) {
  const auto phone = connect();
  phone->holdSends(true);
  server->sendFile(makeFile("cut.bin", contentOf(3 * MiB, 4)));
  ASSERT_TRUE(phone->waitForHeld(1));
  WebSocketServerProbe::dropConnection(*server, phone.get());
  phone->dropHeld();
  ASSERT_TRUE(waitForNotices(1));
  EXPECT_EQ(notices(), (std::vector<std::pair<std::string, std::string>>{
                           {"File Send Failed",
                            "Could not read or send 'cut.bin'. Error: The phone went away before the file was sent"}}));
  EXPECT_TRUE(records().front().failed);
  EXPECT_FALSE(records().front().isCompleted);
}

struct Unreadable {
  const char* label;
  std::string name;
  std::string description;
};

class OutgoingUnreadable : public SendingFiles, public ::testing::WithParamInterface<Unreadable> {};

TEST_P(OutgoingUnreadable, TakesTheErrorPathAtOnce) {
  const auto& c = GetParam();
  const fs::path path = folder / c.name;
  if (c.label == std::string("Folder")) fs::create_directory(path);
  if (c.label == std::string("Fifo")) {
    fs::remove(path);  // left by an earlier repetition
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  }
  const auto phone = connect();

  server->sendFile(path);
  ASSERT_TRUE(waitForNotices(1));
  EXPECT_EQ(notices(), (std::vector<std::pair<std::string, std::string>>{
                           {"File Send Failed",
                            "Could not read or send '" + c.name + "'. Error: " + c.description}}));
  EXPECT_EQ(log.lines(), std::vector<std::string>{"[WebSocketServer] Failed to read/send file: " +
                                                  c.description});
  settle();
  EXPECT_EQ(phone->sentCount(), 0u);
  EXPECT_TRUE(records().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, OutgoingUnreadable,
    ::testing::Values(Unreadable{"Folder", "album", "Is a directory"},
                      Unreadable{"Missing", "gone.txt", "No such file or directory"},
                      Unreadable{"Fifo", "pipe", "Not a regular file"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(SendingFiles, NameWithQuotationMarkAndBackslashStaysValidJson) {
  const std::string name = "say \"hi\" \\ \x01.txt";
  const auto phone = connect();
  server->sendFile(makeFile(name, "hello"));
  ASSERT_TRUE(waitForNotices(1));
  const auto sent = phone->sent();
  ASSERT_EQ(sent.size(), 2u);
  const auto start = boost::json::parse(sent[0]).as_object();
  EXPECT_EQ(start.at("action").as_string(), "file_transfer_start");
  EXPECT_EQ(start.at("fileName").as_string(), name);
  EXPECT_EQ(start.at("fileSize").as_int64(), 5);
  EXPECT_EQ(decodeChunk(sent[1]).fileName, name);
  EXPECT_EQ(decodeChunk(sent[1]).bytes, "hello");
  EXPECT_EQ(notices().front().second, "Successfully sent '" + name + "' to Android");
}

TEST_F(SendingFiles, EachPhoneGoesThroughTheFileAtItsOwnPaceWithAtMostTwoChunksWaiting) {
  const std::string bytes = contentOf(5 * MiB, 3);
  const auto slow = connect("10.0.0.2:1");
  const auto quick = connect("10.0.0.3:1");
  slow->holdSends(true);
  server->sendFile(makeFile("movie.mp4", bytes));

  ASSERT_TRUE(slow->waitForHeld(3));  // the start and two chunks
  ASSERT_TRUE(quick->waitForSent(6)) << "the quick phone does not wait for the slow one";
  settle();
  EXPECT_EQ(slow->sentCount(), 3u);
  EXPECT_EQ(quick->sentCount(), 6u);
  EXPECT_EQ(WebSocketServerProbe::queuedFileChunks(*server, slow.get()), 2);
  EXPECT_EQ(WebSocketServerProbe::queuedFileChunks(*server, quick.get()), 0);
  // The record shows what every phone has been handed: the slow phone's share.
  services.mainQueue.drain();
  EXPECT_EQ(progressSeen, (std::vector<double>{0.0, 0.2, 0.4}));
  EXPECT_TRUE(notices().empty());

  slow->releaseOne();  // the start message is no chunk
  settle();
  EXPECT_EQ(slow->sentCount(), 3u);

  for (std::size_t sent = 4; sent <= 6; ++sent) {
    slow->releaseOne();
    ASSERT_TRUE(slow->waitForSent(sent));
    settle();
    EXPECT_EQ(slow->sentCount(), sent);
    EXPECT_LE(WebSocketServerProbe::queuedFileChunks(*server, slow.get()), 2);
  }
  // Sent once the last chunk is handed over, not once the phone has it.
  ASSERT_TRUE(waitForNotices(1));
  EXPECT_EQ(notices().front().first, "File Sent");
  EXPECT_EQ(WebSocketServerProbe::queuedFileChunks(*server, slow.get()), 2);
  while (slow->queuedSends() > 0) {
    slow->releaseOne();
    settle();
  }
  EXPECT_EQ(WebSocketServerProbe::queuedFileChunks(*server, slow.get()), 0);

  std::string received;
  for (const auto& text : quick->sent()) {
    if (text.find("\"file_chunk\"") != std::string::npos) received += decodeChunk(text).bytes;
  }
  EXPECT_EQ(slow->sent(), quick->sent());
  EXPECT_TRUE(received == bytes);
  EXPECT_EQ(progressSeen, (std::vector<double>{0.0, 0.2, 0.4, 0.6, 0.8, 1.0}));
}

TEST_F(SendingFiles, PhoneThatStopsReadingHoldsBackNeitherTheNextFileNorTheOtherPhone) {
  const auto stalled = connect("10.0.0.2:1");
  const auto reading = connect("10.0.0.3:1");
  stalled->holdSends(true);
  server->sendFile(makeFile("big.bin", contentOf(3 * MiB, 9)));
  server->sendFile(makeFile("small.txt", "small"));
  server->sendFile(makeFile("empty.txt", ""));

  ASSERT_TRUE(reading->waitForSent(7));
  settle();
  std::vector<std::string> order;
  for (const auto& text : reading->sent()) {
    const auto json = boost::json::parse(text).as_object();
    order.push_back(std::string(json.at("action").as_string()) + ":" +
                    std::string(json.at("fileName").as_string()));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"file_transfer_start:big.bin", "file_chunk:big.bin",
                                             "file_chunk:big.bin", "file_chunk:big.bin",
                                             "file_transfer_start:small.txt", "file_chunk:small.txt",
                                             "file_transfer_start:empty.txt"}))
      << "and nothing else goes out while the stalled phone holds the rest";
  EXPECT_EQ(stalled->sentCount(), 3u);
  EXPECT_TRUE(notices().empty()) << "no file is sent before every phone has been handed it";
  const auto waiting = records();
  ASSERT_EQ(waiting.size(), 3u);
  for (const auto& record : waiting) EXPECT_FALSE(record.isCompleted) << record.fileName;

  // Once the stalled phone is gone, every file has been handed to every phone still there.
  WebSocketServerProbe::dropConnection(*server, stalled.get());
  stalled->dropHeld();
  ASSERT_TRUE(waitForNotices(3));
  EXPECT_EQ(notices(), (std::vector<std::pair<std::string, std::string>>{
                           {"File Sent", "Successfully sent 'big.bin' to Android"},
                           {"File Sent", "Successfully sent 'small.txt' to Android"},
                           {"File Sent", "Successfully sent 'empty.txt' to Android"}}));
  for (const auto& record : records()) {
    EXPECT_TRUE(record.isCompleted) << record.fileName;
    EXPECT_EQ(record.progress, 1.0) << record.fileName;
  }
  EXPECT_EQ(reading->sentCount(), 7u);
}

TEST_F(SendingFiles, PhoneThatConnectsBesideAStalledOneGetsTheNextFileAtOnce) {
  const auto stalled = connect("10.0.0.2:1");
  stalled->holdSends(true);
  server->sendFile(makeFile("big.bin", contentOf(3 * MiB, 12)));
  ASSERT_TRUE(stalled->waitForHeld(3));
  const auto late = connect("10.0.0.3:1");
  server->sendFile(makeFile("next.txt", "next"));

  ASSERT_TRUE(late->waitForSent(2));
  settle();
  const auto sent = late->sent();
  ASSERT_EQ(sent.size(), 2u) << "nothing of the file it joined too late for";
  EXPECT_EQ(sent[0], R"({"action":"file_transfer_start","fileName":"next.txt","fileSize":4})");
  EXPECT_EQ(decodeChunk(sent[1]).bytes, "next");
  EXPECT_EQ(stalled->sentCount(), 3u) << "the stalled phone gets next.txt only after big.bin";

  stalled->holdSends(false);
  while (stalled->queuedSends() > 0) {
    stalled->releaseOne();
    settle();
  }
  ASSERT_TRUE(waitForNotices(2));
  EXPECT_EQ(stalled->sentCount(), 6u);
  EXPECT_EQ(stalled->sent().back(), sent.back());
}

TEST_F(SendingFiles, SlowPhoneGetsTheFilesInCallOrderOnceItReadsAgain) {
  const auto slow = connect("10.0.0.2:1");
  const auto quick = connect("10.0.0.3:1");
  slow->holdSends(true);
  server->sendFile(makeFile("a.bin", contentOf(2 * MiB + 7, 10)));
  server->sendFile(makeFile("b.bin", contentOf(MiB + 3, 11)));
  ASSERT_TRUE(quick->waitForSent(7));
  ASSERT_TRUE(slow->waitForHeld(3));

  slow->holdSends(false);
  while (slow->queuedSends() > 0) {
    slow->releaseOne();
    settle();
  }
  ASSERT_TRUE(waitForNotices(2));
  EXPECT_EQ(slow->sent(), quick->sent());
  EXPECT_EQ(notices().front().second, "Successfully sent 'a.bin' to Android");
  EXPECT_EQ(notices().back().second, "Successfully sent 'b.bin' to Android");
}

TEST_F(SendingFiles, PhoneWhoseSendFailsNoLongerHoldsTheFileBack) {
  const auto failing = connect("10.0.0.2:1");
  const auto quick = connect("10.0.0.3:1");
  failing->holdSends(true);
  server->sendFile(makeFile("doc.pdf", contentOf(4 * MiB, 4)));
  ASSERT_TRUE(failing->waitForHeld(3));

  failing->releaseOne();
  failing->releaseOne("Broken pipe");
  ASSERT_TRUE(waitForNotices(1));
  EXPECT_EQ(notices().front().first, "File Sent");
  EXPECT_EQ(quick->sentCount(), 5u);
  EXPECT_EQ(failing->sentCount(), 3u) << "nothing more goes to a phone whose send failed";
  EXPECT_TRUE(log.contains("Send error: Broken pipe"));
}

TEST_F(SendingFiles, PhoneThatVanishesWithItsQueueNoLongerHoldsTheFileBack) {
  auto leaving = connect("10.0.0.2:1");
  const auto staying = connect("10.0.0.3:1");
  leaving->holdSends(true);
  server->sendFile(makeFile("doc.pdf", contentOf(4 * MiB, 5)));
  ASSERT_TRUE(leaving->waitForHeld(3));

  WebSocketServerProbe::dropConnection(*server, leaving.get());
  leaving->dropHeld();  // a torn-down socket drops its queued sends unrun
  ASSERT_TRUE(waitForNotices(1));
  EXPECT_EQ(notices().front().first, "File Sent");
  EXPECT_EQ(staying->sentCount(), 5u);
  EXPECT_EQ(leaving->sentCount(), 3u);
}

TEST_F(SendingFiles, PhoneConnectingMidFileGetsNoChunksWithoutTheirStart) {
  const auto early = connect("10.0.0.2:1");
  early->holdSends(true);
  server->sendFile(makeFile("first.bin", contentOf(3 * MiB, 6)));
  server->sendFile(makeFile("second.bin", "2nd"));
  ASSERT_TRUE(early->waitForHeld(3));
  const auto late = connect("10.0.0.3:1");
  early->holdSends(false);
  while (early->queuedSends() > 0) {
    early->releaseOne();
    settle();
  }
  ASSERT_TRUE(waitForNotices(2));

  const auto lateSent = late->sent();
  ASSERT_EQ(lateSent.size(), 2u);
  EXPECT_EQ(lateSent[0], R"({"action":"file_transfer_start","fileName":"second.bin","fileSize":3})");
  EXPECT_EQ(decodeChunk(lateSent[1]).fileName, "second.bin");
  EXPECT_EQ(early->sentCount(), 6u);
}

TEST_F(SendingFiles, FilesGoOutOneAfterTheOtherInCallOrder) {
  const auto phone = connect();
  phone->holdSends(true);
  server->sendFile(makeFile("a.bin", contentOf(3 * MiB, 7)));
  server->sendFile(makeFile("b.txt", "bee"));
  server->sendFile(folder / "missing.txt");
  server->sendFile(makeFile("c.txt", "sea"));
  ASSERT_TRUE(phone->waitForHeld(3));
  phone->holdSends(false);
  while (phone->queuedSends() > 0) {
    phone->releaseOne();
    settle();
  }
  ASSERT_TRUE(waitForNotices(4));

  std::vector<std::string> order;
  for (const auto& text : phone->sent()) {
    const auto json = boost::json::parse(text).as_object();
    order.push_back(std::string(json.at("action").as_string()) + ":" +
                    std::string(json.at("fileName").as_string()));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"file_transfer_start:a.bin", "file_chunk:a.bin",
                                             "file_chunk:a.bin", "file_chunk:a.bin",
                                             "file_transfer_start:b.txt", "file_chunk:b.txt",
                                             "file_transfer_start:c.txt", "file_chunk:c.txt"}));
  EXPECT_EQ(notices(), (std::vector<std::pair<std::string, std::string>>{
                           {"File Sent", "Successfully sent 'a.bin' to Android"},
                           {"File Sent", "Successfully sent 'b.txt' to Android"},
                           {"File Send Failed",
                            "Could not read or send 'missing.txt'. Error: No such file or directory"},
                           {"File Sent", "Successfully sent 'c.txt' to Android"}}));
}

TEST_F(SendingFiles, FileThatShrinksWhileBeingSentEndsAsFailed) {
  const auto phone = connect();
  phone->holdSends(true);
  const fs::path path = makeFile("growing.log", contentOf(3 * MiB, 8));
  server->sendFile(path);
  ASSERT_TRUE(phone->waitForHeld(3));
  fs::resize_file(path, 3 * MiB / 2);
  phone->holdSends(false);
  while (phone->queuedSends() > 0) {
    phone->releaseOne();
    settle();
  }
  ASSERT_TRUE(waitForNotices(1));

  const std::string description = "The file became shorter while it was being sent";
  EXPECT_EQ(notices(), (std::vector<std::pair<std::string, std::string>>{
                           {"File Send Failed",
                            "Could not read or send 'growing.log'. Error: " + description}}));
  EXPECT_TRUE(log.contains("[WebSocketServer] Failed to read/send file: " + description));
  EXPECT_EQ(phone->sentCount(), 3u) << "no last chunk is made up";
  const auto record = records().front();
  EXPECT_FALSE(record.isCompleted);
  EXPECT_TRUE(record.failed);
  EXPECT_DOUBLE_EQ(record.progress, 2.0 / 3.0);
}

TEST_F(SendingFiles, WithoutAStoreTheNoticesAreStillPosted) {
  server->historyStore.reset();
  const auto phone = connect();
  server->sendFile(makeFile("x.txt", "x"));
  ASSERT_TRUE(waitForNotices(1));
  EXPECT_EQ(notices().front().first, "File Sent");
  EXPECT_TRUE(records().empty());
}

}  // namespace
