#include "link/files/Base64.h"
#include "link/WebSocketServer.h"
#include "state/HistoryStore.h"
#include "support/FakeServices.h"
#include "support/LogCapture.h"
#include "support/TemporaryHome.h"
#include "support/WebSocketServerProbe.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string startMessage(const std::string& name, const std::string& sizeJson) {
  boost::json::object json{{"action", "file_transfer_start"}, {"fileName", name}};
  std::string text = boost::json::serialize(json);
  if (!sizeJson.empty()) text.insert(text.size() - 1, R"(,"fileSize":)" + sizeJson);
  return text;
}

std::string startMessage(const std::string& name, std::int64_t size) {
  return startMessage(name, std::to_string(size));
}

std::string chunkMessage(const std::string& name, const std::string& fileData, bool isLast,
                         const std::string& action = "file_chunk") {
  return boost::json::serialize(boost::json::object{
      {"action", action}, {"fileName", name}, {"fileData", fileData}, {"isLast", isLast}});
}

// Incoming files through the server's own steps, with the message handed over as the dispatcher does.
class IncomingFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    downloads = TemporaryHome::current() /
                ::testing::UnitTest::GetInstance()->current_test_info()->name() / "Downloads";
    fs::create_directories(downloads);
    services.hostInfo.setDownloadsFolder(downloads);
    server->historyStore = store;
    progressSubscription = store->fileTransfers.subscribe([this](const auto& list) {
      if (!list.empty()) progressSeen.push_back(list.front().progress);
    });
    progressSeen.clear();
  }

  void deliver(const std::string& text) {
    const auto json = boost::json::parse(text).as_object();
    const std::string action(json.at("action").as_string());
    WebSocketServerProbe::onQueue(*server, [&] {
      if (action == "file_transfer_start") {
        WebSocketServerProbe::handleFileTransferStart(*server, json);
      } else {
        WebSocketServerProbe::handleFileChunk(*server, json, action == "file_transfer");
      }
    });
    services.mainQueue.drain();
  }

  std::vector<FileTransferRecord> records() const { return store->fileTransfers.get(); }

  std::vector<std::pair<std::string, std::string>> notices() const {
    std::vector<std::pair<std::string, std::string>> result;
    for (const auto& added : services.notifications.added()) {
      result.emplace_back(added.content.title, added.content.body);
    }
    return result;
  }

  FakeServices services;
  LogCapture log;
  fs::path downloads;
  std::shared_ptr<HistoryStore> store = std::make_shared<HistoryStore>();
  std::shared_ptr<WebSocketServer> server = WebSocketServerProbe::make();
  Cancellable progressSubscription;
  std::vector<double> progressSeen;
};

TEST_F(IncomingFiles, StartChunksAndLastWriteTheFileAndCompleteTheRecordWithTwoNotices) {
  std::string bytes(300'000, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + 3);
  const std::string first = bytes.substr(0, 100'000);
  const std::string rest = bytes.substr(100'000);

  deliver(startMessage("photo.jpg", static_cast<std::int64_t>(bytes.size())));
  ASSERT_EQ(records().size(), 1u);
  const FileTransferRecord started = records().front();
  EXPECT_EQ(started.fileName, "photo.jpg");
  EXPECT_EQ(started.fileSize, 300'000);
  EXPECT_FALSE(started.isOutgoing);
  EXPECT_FALSE(started.url.has_value());
  EXPECT_EQ(started.date, services.clock.now());

  deliver(chunkMessage("photo.jpg", base64::encode(first), false));
  deliver(chunkMessage("photo.jpg", base64::encode(rest), true));

  EXPECT_EQ(readFile(downloads / "photo.jpg"), bytes);
  const FileTransferRecord done = records().front();
  EXPECT_EQ(done.id, started.id);
  EXPECT_TRUE(done.isCompleted);
  EXPECT_EQ(done.progress, 1.0);
  EXPECT_EQ(done.url, downloads / "photo.jpg");
  EXPECT_EQ(progressSeen, (std::vector<double>{0.0, 1.0 / 3.0, 1.0, 1.0}));

  const auto added = services.notifications.added();
  ASSERT_EQ(added.size(), 3u);
  EXPECT_EQ(added[0].identifier, uuidText(started.id));
  EXPECT_EQ(added[0].content.title, "Receiving File...");
  EXPECT_EQ(added[0].content.body, "photo.jpg (0%)");
  EXPECT_FALSE(added[0].content.playsSound);
  EXPECT_EQ(added[1].content.title, "File Received");
  EXPECT_EQ(added[1].content.body, "Successfully received 'photo.jpg'");
  EXPECT_NE(added[1].identifier, uuidText(started.id));
  EXPECT_EQ(added[2].identifier, uuidText(started.id));
  EXPECT_EQ(added[2].content.title, "File Received");
  EXPECT_EQ(added[2].content.body, "photo.jpg (100%)");
  EXPECT_TRUE(added[2].content.playsSound);

  EXPECT_TRUE(log.contains("[WebSocketServer] File handle closed for photo.jpg"));
  EXPECT_EQ(WebSocketServerProbe::incomingFileSessionCount(*server), 0u);
}

struct NameCase {
  const char* label;
  std::string announced;
  std::string storedAs;  // empty: ignored
};

class IncomingNames : public IncomingFiles, public ::testing::WithParamInterface<NameCase> {};

TEST_P(IncomingNames, OnlyTheLastComponentLandsDirectlyInDownloads) {
  const auto& c = GetParam();
  deliver(startMessage(c.announced, 3));
  deliver(chunkMessage(c.announced, base64::encode("abc"), true));
  if (c.storedAs.empty()) {
    EXPECT_TRUE(records().empty());
    EXPECT_TRUE(services.notifications.added().empty());
    EXPECT_TRUE(fs::is_empty(downloads));
  } else {
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records().front().fileName, c.announced);
    EXPECT_EQ(records().front().url, downloads / c.storedAs);
    EXPECT_EQ(readFile(downloads / c.storedAs), "abc");
    std::vector<fs::path> entries(fs::directory_iterator(downloads), fs::directory_iterator{});
    EXPECT_EQ(entries.size(), 1u);
    EXPECT_EQ(notices()[1].second, "Successfully received '" + c.announced + "'");
  }
  std::vector<fs::path> besideDownloads(fs::directory_iterator(downloads.parent_path()),
                                        fs::directory_iterator{});
  EXPECT_EQ(besideDownloads, std::vector<fs::path>{downloads});
}

INSTANTIATE_TEST_SUITE_P(
    Names, IncomingNames,
    ::testing::Values(NameCase{"Directories", "DCIM/Camera/IMG_1.jpg", "IMG_1.jpg"},
                      NameCase{"TrailingSlash", "docs/report/", "report"},
                      NameCase{"ClimbingUp", "../../../etc/cron.d/job", "job"},
                      NameCase{"Absolute", "/home/user/.bashrc", ".bashrc"},
                      NameCase{"DotDotLast", "../..", ""}, NameCase{"DotDot", "..", ""},
                      NameCase{"Dot", "a/.", ""}, NameCase{"Empty", "", ""},
                      NameCase{"OnlySlashes", "//", ""},
                      NameCase{"Nul", std::string("x\0.txt", 6), ""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(IncomingFiles, ChunkWithoutASessionIsIgnored) {
  deliver(chunkMessage("ghost.txt", base64::encode("boo"), true));
  deliver(chunkMessage("ghost.txt", base64::encode("boo"), false, "file_transfer"));
  EXPECT_FALSE(fs::exists(downloads / "ghost.txt"));
  EXPECT_TRUE(records().empty());
  EXPECT_TRUE(services.notifications.added().empty());
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(IncomingFiles, ChunkWithoutNameOrDataStringIsIgnored) {
  deliver(startMessage("a.txt", 4));
  deliver(R"({"action":"file_chunk","fileName":"a.txt","fileData":42,"isLast":true})");
  deliver(R"({"action":"file_chunk","fileData":"QUJD","isLast":true})");
  deliver(R"({"action":"file_transfer","fileName":"a.txt"})");
  EXPECT_EQ(readFile(downloads / "a.txt"), "");
  EXPECT_FALSE(records().front().isCompleted);
  EXPECT_EQ(WebSocketServerProbe::incomingFileSessionCount(*server), 1u);
}

TEST_F(IncomingFiles, Base64WithLineBreaksAndSpacesDecodesAndUndecodableIsIgnored) {
  deliver(startMessage("notes.txt", 12));
  deliver(chunkMessage("notes.txt", "SGVs\r\nbG8g V29y\nbGQh", false));  // "Hello World!"
  const auto progressBefore = progressSeen;
  deliver(chunkMessage("notes.txt", "SGVsbG8", false));   // 7 digits: not whole quartets
  deliver(chunkMessage("notes.txt", "SG=sbG8=", false));  // padding inside
  EXPECT_EQ(progressSeen, progressBefore) << "an undecodable chunk makes no progress update";
  deliver(chunkMessage("notes.txt", "", true));
  EXPECT_EQ(readFile(downloads / "notes.txt"), "Hello World!");
  EXPECT_TRUE(records().front().isCompleted);
  EXPECT_TRUE(log.linesStartingWith("[WebSocketServer] Error").empty());
}

struct SizeCase {
  const char* label;
  std::string sizeJson;  // empty: no "fileSize"
  std::vector<double> progress;  // after the add: one per chunk, then the completion
};

class IncomingProgress : public IncomingFiles, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(IncomingProgress, IsBytesWrittenOverAnnouncedSizeUnclamped) {
  deliver(startMessage("v.bin", GetParam().sizeJson));
  ASSERT_EQ(records().size(), 1u);
  deliver(chunkMessage("v.bin", base64::encode(std::string(30, 'x')), false));
  deliver(chunkMessage("v.bin", base64::encode(std::string(30, 'y')), false));
  deliver(chunkMessage("v.bin", "", true));
  std::vector<double> expected{0.0};
  expected.insert(expected.end(), GetParam().progress.begin(), GetParam().progress.end());
  EXPECT_EQ(progressSeen, expected);
  EXPECT_EQ(fs::file_size(downloads / "v.bin"), 60u);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, IncomingProgress,
    ::testing::Values(SizeCase{"Exact", "60", {0.5, 1.0, 1.0, 1.0}},
                      SizeCase{"MoreThanAnnounced", "40", {0.75, 1.5, 1.5, 1.0}},
                      SizeCase{"Zero", "0", {0, 0, 0, 1.0}}, SizeCase{"Missing", "", {0, 0, 0, 1.0}},
                      SizeCase{"Fraction", "60.5", {0, 0, 0, 1.0}},
                      SizeCase{"IntegralDouble", "120.0", {0.25, 0.5, 0.5, 1.0}},
                      SizeCase{"String", "\"60\"", {0, 0, 0, 1.0}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(IncomingFiles, FileIsWrittenBesideItsNameAndPutInPlaceWhole) {
  // The complete file of that name stays as it is until the new one is whole, then is replaced; a
  // second start empties the part file and takes over.
  const fs::path part = downloads / "same.txt.part";
  writeFile(downloads / "same.txt", "old contents that are longer");
  deliver(startMessage("same.txt", 6));
  EXPECT_EQ(readFile(part), "");
  deliver(chunkMessage("same.txt", base64::encode("first"), false));
  EXPECT_EQ(readFile(part), "first");
  EXPECT_EQ(readFile(downloads / "same.txt"), "old contents that are longer");
  deliver(startMessage("same.txt", 6));
  EXPECT_EQ(readFile(part), "");
  deliver(chunkMessage("same.txt", base64::encode("second"), true));

  EXPECT_FALSE(fs::exists(part));
  EXPECT_EQ(readFile(downloads / "same.txt"), "second");
  ASSERT_EQ(records().size(), 2u);
  EXPECT_TRUE(records()[0].isCompleted);
  EXPECT_EQ(records()[0].progress, 1.0);
  EXPECT_EQ(records()[0].url, downloads / "same.txt");
  EXPECT_FALSE(records()[1].isCompleted) << "the first transfer stays incomplete";
  EXPECT_DOUBLE_EQ(records()[1].progress, 5.0 / 6.0);
}

TEST_F(IncomingFiles, FileTransferCompletesWhateverItsIsLast) {
  deliver(startMessage("one.txt", 3));
  deliver(chunkMessage("one.txt", base64::encode("one"), false, "file_transfer"));
  EXPECT_EQ(readFile(downloads / "one.txt"), "one");
  EXPECT_TRUE(records().front().isCompleted);
  EXPECT_EQ(WebSocketServerProbe::incomingFileSessionCount(*server), 0u);
}

TEST_F(IncomingFiles, IsLastMustBeABoolean) {
  deliver(startMessage("b.txt", 1));
  deliver(R"({"action":"file_chunk","fileName":"b.txt","fileData":"QQ==","isLast":"true"})");
  deliver(R"({"action":"file_chunk","fileName":"b.txt","fileData":"Qg==","isLast":1})");
  EXPECT_FALSE(records().front().isCompleted);
  deliver(R"({"action":"file_chunk","fileName":"b.txt","fileData":"","isLast":true})");
  EXPECT_TRUE(records().front().isCompleted);
  EXPECT_EQ(readFile(downloads / "b.txt"), "AB");
}

TEST_F(IncomingFiles, SymbolicLinkAtTheTargetIsReplacedNeverFollowed) {
  const fs::path outside = downloads.parent_path() / "outside.txt";
  writeFile(outside, "precious");
  fs::create_symlink(outside, downloads / "link.txt");
  fs::create_symlink(downloads.parent_path() / "absent.txt", downloads / "dangling.txt");
  fs::create_symlink(outside, downloads / "partlink.txt.part");

  for (const std::string name : {"link.txt", "dangling.txt", "partlink.txt"}) {
    deliver(startMessage(name, 3));
    deliver(chunkMessage(name, base64::encode("new"), true));
    EXPECT_FALSE(fs::is_symlink(downloads / name)) << name;
    EXPECT_EQ(readFile(downloads / name), "new") << name;
  }
  EXPECT_EQ(readFile(outside), "precious");
  EXPECT_FALSE(fs::exists(downloads.parent_path() / "absent.txt"));
}

TEST_F(IncomingFiles, FifoAtTheTargetIsReplacedWithoutWaitingForAReader) {
  ASSERT_EQ(::mkfifo((downloads / "pipe").c_str(), 0600), 0);
  deliver(startMessage("pipe", 2));
  deliver(chunkMessage("pipe", base64::encode("ok"), true));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(downloads / "pipe")));
  EXPECT_EQ(readFile(downloads / "pipe"), "ok");
}

TEST_F(IncomingFiles, MissingDownloadsFolderIsCreated) {
  const fs::path deeper = downloads / "not" / "yet";
  services.hostInfo.setDownloadsFolder(deeper);
  deliver(startMessage("new.txt", 2));
  deliver(chunkMessage("new.txt", base64::encode("hi"), true));
  EXPECT_EQ(readFile(deeper / "new.txt"), "hi");
}

TEST_F(IncomingFiles, NoDownloadsFolderStopsTheStart) {
  services.hostInfo.setDownloadsFolder(std::nullopt);
  deliver(startMessage("lost.txt", 2));
  deliver(chunkMessage("lost.txt", base64::encode("hi"), true));
  EXPECT_TRUE(records().empty());
  EXPECT_TRUE(services.notifications.added().empty());
  EXPECT_EQ(WebSocketServerProbe::incomingFileSessionCount(*server), 0u);
}

TEST_F(IncomingFiles, TargetThatCannotBeOpenedIsLoggedAndMakesNothing) {
  fs::create_directory(downloads / "folder");
  deliver(startMessage("folder", 2));
  EXPECT_EQ(log.lines(),
            std::vector<std::string>{"[WebSocketServer] Failed to create file handle: Is a directory"});
  EXPECT_TRUE(records().empty());
  EXPECT_TRUE(services.notifications.added().empty());
  deliver(chunkMessage("folder", base64::encode("hi"), true));
  EXPECT_EQ(log.lines().size(), 1u) << "the chunk finds no session";
}

TEST_F(IncomingFiles, WriteFailureIsLoggedAndLeavesTheTransferOpen) {
  deliver(startMessage("big.bin", 100));
  deliver(chunkMessage("big.bin", base64::encode(std::string(10, 'a')), false));
  const auto progressBefore = progressSeen;

  // A file size limit makes the next write fail with EFBIG instead of raising SIGXFSZ.
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto previous = ::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  limited.rlim_cur = 10;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  deliver(chunkMessage("big.bin", base64::encode(std::string(10, 'b')), true));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, previous);

  EXPECT_EQ(log.lines(), std::vector<std::string>{"[WebSocketServer] Error writing chunk: File too large"});
  EXPECT_EQ(progressSeen, progressBefore);
  EXPECT_FALSE(records().front().isCompleted);
  EXPECT_EQ(WebSocketServerProbe::incomingFileSessionCount(*server), 1u);
  deliver(chunkMessage("big.bin", base64::encode("c"), true));
  EXPECT_EQ(readFile(downloads / "big.bin"), std::string(10, 'a') + "c");
  EXPECT_TRUE(records().front().isCompleted);
}

TEST_F(IncomingFiles, WithoutAStoreTheNoticesAreStillPosted) {
  server->historyStore.reset();
  deliver(startMessage("s.txt", 1));
  deliver(chunkMessage("s.txt", base64::encode("s"), true));
  EXPECT_TRUE(records().empty());
  EXPECT_EQ(notices().size(), 3u);
  EXPECT_EQ(readFile(downloads / "s.txt"), "s");
}

TEST_F(IncomingFiles, SessionsOutliveAnyConnectionAndContinueFromAnyMessage) {
  // A transfer is known by its name alone: two phones sending the same name share one file.
  deliver(startMessage("shared.txt", 4));
  deliver(chunkMessage("shared.txt", base64::encode("ab"), false));
  deliver(startMessage("shared.txt", 4));
  deliver(chunkMessage("shared.txt", base64::encode("cd"), false));
  deliver(chunkMessage("shared.txt", base64::encode("ef"), true));
  EXPECT_EQ(readFile(downloads / "shared.txt"), "cdef");
}

}  // namespace
