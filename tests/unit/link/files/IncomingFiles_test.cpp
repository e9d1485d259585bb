#include "link/files/Base64.h"
#include "link/files/FileCalls.h"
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

#include <utility>

#include <algorithm>
#include <cerrno>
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

// The names in a folder, sorted.
std::vector<std::string> entriesOf(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().native());
  std::sort(names.begin(), names.end());
  return names;
}

bool isPartFile(const std::string& name) { return name.starts_with(".tessaro-") && name.ends_with(".part"); }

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
    EXPECT_EQ(records().front().fileName, c.storedAs);
    EXPECT_EQ(records().front().url, downloads / c.storedAs);
    EXPECT_EQ(readFile(downloads / c.storedAs), "abc");
    EXPECT_EQ(entriesOf(downloads), std::vector<std::string>{c.storedAs}) << "no part file is left";
    EXPECT_EQ(notices()[1].second, "Successfully received '" + c.storedAs + "'");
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

TEST_F(IncomingFiles, Base64WithLineBreaksAndSpacesDecodes) {
  deliver(startMessage("notes.txt", 12));
  deliver(chunkMessage("notes.txt", "SGVs\r\nbG8g V29y\nbGQh", false));  // "Hello World!"
  deliver(chunkMessage("notes.txt", "", true));
  EXPECT_EQ(readFile(downloads / "notes.txt"), "Hello World!");
  EXPECT_TRUE(records().front().isCompleted);
  EXPECT_TRUE(log.linesStartingWith("[WebSocketServer] Error").empty());
}

struct SizeCase {
  const char* label;
  std::string sizeJson;  // empty: no "fileSize"
  std::vector<double> progress;  // after the add: one per chunk, then the completion if any
  bool completes = true;  // a positive size that the bytes do not match fails the transfer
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
  EXPECT_EQ(records().front().isCompleted, GetParam().completes);
  EXPECT_EQ(records().front().failed, !GetParam().completes);
  EXPECT_EQ(fs::exists(downloads / "v.bin"), GetParam().completes);
  if (GetParam().completes) {
    EXPECT_EQ(fs::file_size(downloads / "v.bin"), 60u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, IncomingProgress,
    ::testing::Values(SizeCase{"Exact", "60", {0.5, 1.0, 1.0, 1.0}},
                      SizeCase{"MoreThanAnnounced", "40", {0.75, 1.5, 1.5, 1.5}, false},
                      SizeCase{"FewerThanAnnounced", "120", {0.25, 0.5, 0.5, 0.5}, false},
                      SizeCase{"Zero", "0", {0, 0, 0, 1.0}}, SizeCase{"Missing", "", {0, 0, 0, 1.0}},
                      SizeCase{"Fraction", "60.5", {0, 0, 0, 1.0}},
                      SizeCase{"IntegralDouble", "60.0", {0.5, 1.0, 1.0, 1.0}},
                      SizeCase{"String", "\"60\"", {0, 0, 0, 1.0}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(IncomingFiles, FileIsWrittenUnderAHiddenPartNameAndNeverReplacesAFile) {
  // The user's files of that name stay; the new one takes the first free numbered name. A second
  // start of the same name drops the first one's bytes and takes over.
  writeFile(downloads / "same.txt", "the user's own");
  writeFile(downloads / "same (1).txt", "an earlier copy");
  deliver(startMessage("same.txt", 6));
  deliver(chunkMessage("same.txt", base64::encode("first"), false));
  auto names = entriesOf(downloads);
  ASSERT_EQ(names.size(), 3u);
  ASSERT_TRUE(isPartFile(names[0])) << names[0];
  EXPECT_EQ(readFile(downloads / names[0]), "first");
  EXPECT_EQ(names[0], ".tessaro-" + uuidText(records().front().id) + ".part");

  deliver(startMessage("same.txt", 6));
  deliver(chunkMessage("same.txt", base64::encode("second"), true));

  EXPECT_EQ(entriesOf(downloads), (std::vector<std::string>{"same (1).txt", "same (2).txt", "same.txt"}));
  EXPECT_EQ(readFile(downloads / "same.txt"), "the user's own");
  EXPECT_EQ(readFile(downloads / "same (1).txt"), "an earlier copy");
  EXPECT_EQ(readFile(downloads / "same (2).txt"), "second");
  ASSERT_EQ(records().size(), 2u);
  EXPECT_TRUE(records()[0].isCompleted);
  EXPECT_EQ(records()[0].url, downloads / "same (2).txt");
  EXPECT_EQ(records()[0].fileName, "same (2).txt") << "the row names the file as stored";
  EXPECT_FALSE(records()[1].isCompleted) << "the first transfer stays incomplete";
  EXPECT_DOUBLE_EQ(records()[1].progress, 5.0 / 6.0);
  const auto shown = notices();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[2], (std::pair<std::string, std::string>{"File Received", "Successfully received 'same (2).txt'"}));
  EXPECT_EQ(shown[3], (std::pair<std::string, std::string>{"File Received", "same (2).txt (100%)"}));
}

TEST_F(IncomingFiles, NamesTooLongForTheFileSystemAreShortenedKeepingTheirExtension) {
  const std::size_t maxName = static_cast<std::size_t>(::pathconf(downloads.c_str(), _PC_NAME_MAX));
  // 251 to 255 bytes fit as they are; a longer one is cut between characters ("é" is 2 bytes, the
  // flag 8 bytes of one character), before ".jpeg".
  const std::string fits = std::string(maxName - 4, 'a') + ".jpg";
  std::string flags;
  while (flags.size() < maxName) flags += "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";  // French flag
  const std::string tooLong = "\xC3\xA9" + flags + ".jpeg";
  for (const std::string& name : {fits, tooLong, tooLong}) {
    deliver(startMessage(name, 3));
    deliver(chunkMessage(name, base64::encode("abc"), true));
  }
  ASSERT_EQ(records().size(), 3u);
  EXPECT_EQ(records()[2].fileName, fits);
  EXPECT_EQ(readFile(downloads / fits), "abc");

  const std::string shortened = records()[1].fileName;
  EXPECT_LE(shortened.size(), maxName);
  EXPECT_GT(shortened.size(), maxName - 8);
  EXPECT_TRUE(shortened.starts_with("\xC3\xA9\xF0\x9F\x87\xAB"));
  EXPECT_TRUE(shortened.ends_with("\xF0\x9F\x87\xB7.jpeg")) << "cut after a whole flag";
  EXPECT_EQ(readFile(downloads / shortened), "abc");
  EXPECT_EQ(notices()[4].second, "Successfully received '" + shortened + "'");

  const std::string numbered = records()[0].fileName;
  EXPECT_LE(numbered.size(), maxName);
  EXPECT_TRUE(numbered.ends_with("\xF0\x9F\x87\xB7 (1).jpeg")) << "the copy's number fits too";
  EXPECT_EQ(readFile(downloads / numbered), "abc");
  EXPECT_EQ(entriesOf(downloads).size(), 3u);
}

TEST_F(IncomingFiles, FileTransferCompletesWhateverItsIsLast) {
  deliver(startMessage("one.txt", 3));
  deliver(chunkMessage("one.txt", base64::encode("one"), false, "file_transfer"));
  EXPECT_EQ(readFile(downloads / "one.txt"), "one");
  EXPECT_TRUE(records().front().isCompleted);
  EXPECT_EQ(WebSocketServerProbe::incomingFileSessionCount(*server), 0u);
}

TEST_F(IncomingFiles, IsLastMustBeABoolean) {
  deliver(startMessage("b.txt", 2));
  deliver(R"({"action":"file_chunk","fileName":"b.txt","fileData":"QQ==","isLast":"true"})");
  deliver(R"({"action":"file_chunk","fileName":"b.txt","fileData":"Qg==","isLast":1})");
  EXPECT_FALSE(records().front().isCompleted);
  deliver(R"({"action":"file_chunk","fileName":"b.txt","fileData":"","isLast":true})");
  EXPECT_TRUE(records().front().isCompleted);
  EXPECT_EQ(readFile(downloads / "b.txt"), "AB");
}

TEST_F(IncomingFiles, WhateverStandsAtTheNameIsKeptNeverFollowed) {
  // Links (even dangling ones), FIFOs and folders at the name count as taken: the file is stored
  // beside them and nothing is written through them.
  const fs::path outside = downloads.parent_path() / "outside.txt";
  writeFile(outside, "precious");
  fs::create_symlink(outside, downloads / "link.txt");
  fs::create_symlink(downloads.parent_path() / "absent.txt", downloads / "dangling.txt");
  ASSERT_EQ(::mkfifo((downloads / "pipe").c_str(), 0600), 0);
  fs::create_directory(downloads / "folder");

  for (const std::string name : {"link.txt", "dangling.txt", "pipe", "folder"}) {
    deliver(startMessage(name, 3));
    deliver(chunkMessage(name, base64::encode("new"), true));
  }
  EXPECT_EQ(entriesOf(downloads), (std::vector<std::string>{"dangling (1).txt", "dangling.txt", "folder",
                                                             "folder (1)", "link (1).txt", "link.txt", "pipe",
                                                             "pipe (1)"}));
  for (const std::string name : {"dangling (1).txt", "folder (1)", "link (1).txt", "pipe (1)"}) {
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(downloads / name))) << name;
    EXPECT_EQ(readFile(downloads / name), "new") << name;
  }
  EXPECT_TRUE(fs::is_symlink(downloads / "link.txt"));
  EXPECT_EQ(readFile(outside), "precious");
  EXPECT_FALSE(fs::exists(downloads.parent_path() / "absent.txt"));
  EXPECT_TRUE(fs::is_fifo(downloads / "pipe"));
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
  writeFile(downloads / "file", "");
  services.hostInfo.setDownloadsFolder(downloads / "file");  // a file where the folder should be
  deliver(startMessage("a.txt", 2));
  EXPECT_EQ(log.lines(),
            std::vector<std::string>{"[WebSocketServer] Failed to create file handle: Not a directory"});
  EXPECT_TRUE(records().empty());
  EXPECT_TRUE(services.notifications.added().empty());
  deliver(chunkMessage("a.txt", base64::encode("hi"), true));
  EXPECT_EQ(log.lines().size(), 1u) << "the chunk finds no session";
}

// Makes the next write fail as a full disk does, once; the writes after it succeed again.
class DiskFullOnce {
 public:
  DiskFullOnce() { FileCalls::current().write = &failOnce; }
  ~DiskFullOnce() {
    FileCalls::current().write = saved_;
    armed_ = false;
  }
  void arm() { armed_ = true; }

 private:
  static ssize_t failOnce(int fd, const void* bytes, std::size_t count) {
    if (std::exchange(armed_, false)) {
      errno = ENOSPC;
      return -1;
    }
    return ::write(fd, bytes, count);
  }
  static inline bool armed_ = false;
  decltype(FileCalls::write) saved_ = FileCalls::current().write;
};

struct LossCase {
  const char* label;
  std::int64_t announced;
  // Chunks after "abc"; the one marked is lost by a full disk.
  std::vector<std::string> data;
  int diskFullAt = -1;
  std::string error;
  std::string logged;
};

class IncomingLoss : public IncomingFiles, public ::testing::WithParamInterface<LossCase> {};

TEST_P(IncomingLoss, FileWithAMissingPieceKeepsItsPartNameAndIsToldFailedOnce) {
  const auto& c = GetParam();
  DiskFullOnce disk;
  deliver(startMessage("clip.mp4", c.announced));
  deliver(chunkMessage("clip.mp4", base64::encode("abc"), false));
  for (std::size_t i = 0; i < c.data.size(); ++i) {
    if (static_cast<int>(i) == c.diskFullAt) disk.arm();
    deliver(chunkMessage("clip.mp4", c.data[i], i + 1 == c.data.size()));
  }

  const auto names = entriesOf(downloads);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_TRUE(isPartFile(names[0])) << names[0] << ": never given its name";
  ASSERT_EQ(records().size(), 1u);
  EXPECT_TRUE(records().front().failed);
  EXPECT_FALSE(records().front().isCompleted);
  EXPECT_FALSE(records().front().url.has_value());
  const auto added = services.notifications.added();
  ASSERT_EQ(added.size(), 2u) << "the progress notice, then one failure";
  EXPECT_EQ(added[1].identifier, added[0].identifier) << "it takes the progress notice's place";
  EXPECT_EQ(added[1].content.title, "File Receive Failed");
  EXPECT_EQ(added[1].content.body, "Could not receive 'clip.mp4'. Error: " + c.error);
  EXPECT_EQ(WebSocketServerProbe::incomingFileSessionCount(*server), 0u);
  EXPECT_FALSE(log.linesStartingWith(c.logged).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Losses, IncomingLoss,
    ::testing::Values(
        // Space came back for the chunks after the lost one: they must not close the gap.
        LossCase{"DiskFull", 9, {"ZGVm", "Z2hp"}, 0, "No space left on device",
                 "[WebSocketServer] Error writing chunk: No space left on device"},
        LossCase{"DiskFullAtTheLast", 6, {"ZGVm"}, 0, "No space left on device",
                 "[WebSocketServer] Error writing chunk: No space left on device"},
        LossCase{"Undecodable", 9, {"ZGV", "Z2hp"}, -1, "a piece of the file was not valid Base64",
                 "[WebSocketServer] Error decoding chunk of clip.mp4"},
        LossCase{"PaddingInside", 0, {"Z=Vm", ""}, -1, "a piece of the file was not valid Base64",
                 "[WebSocketServer] Error decoding chunk of clip.mp4"},
        LossCase{"FewerThanAnnounced", 10, {"ZGVm"}, -1, "received 6 of 10 bytes",
                 "[WebSocketServer] Incomplete file clip.mp4 kept as"},
        LossCase{"MoreThanAnnounced", 4, {"ZGVm"}, -1, "received 6 of 4 bytes",
                 "[WebSocketServer] Incomplete file clip.mp4 kept as"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(IncomingFiles, ChunksAfterALostOneAreNotWritten) {
  DiskFullOnce disk;
  deliver(startMessage("gap.bin", 9));
  deliver(chunkMessage("gap.bin", base64::encode("abc"), false));
  disk.arm();
  deliver(chunkMessage("gap.bin", base64::encode("def"), false));
  deliver(chunkMessage("gap.bin", base64::encode("ghi"), false));
  const auto names = entriesOf(downloads);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(readFile(downloads / names[0]), "abc");
  EXPECT_TRUE(records().front().failed);
  EXPECT_EQ(services.notifications.added().size(), 2u);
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
