#include "platform/linux/QSettingsDefaults.h"

#include "support/LogCapture.h"
#include "support/TemporaryHome.h"
#include "support/qt/QtWait.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Every test of this process shares one settings file, so each uses keys of its own.
std::filesystem::path settingsFile() {
  return std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "Tessaro" / "Tessaro.conf";
}

std::string fileText() {
  std::ifstream in(settingsFile());
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Rewrites the file as another process would (tessaro --approve), with extra lines appended, so that
// the next read parses it from disk rather than from what this process last wrote.
void writeFileExternally(const std::string& extraLines) {
  const std::string text = fileText();
  std::filesystem::create_directories(settingsFile().parent_path());
  std::ofstream out(settingsFile(), std::ios::trunc);
  out << (text.empty() ? std::string("[General]\n") : text) << extraLines;
}

TEST(QSettingsDefaults, WritesTheConfigFileUnderTheTemporaryConfigHome) {
  ASSERT_NE(TemporaryHome::current(), std::filesystem::path());
  ASSERT_EQ(std::filesystem::path(std::getenv("XDG_CONFIG_HOME")), TemporaryHome::current() / ".config");
  platform::QSettingsDefaults defaults;
  defaults.setInteger("fileTestPort", 8766);
  ASSERT_TRUE(std::filesystem::exists(settingsFile()));
  EXPECT_NE(fileText().find("fileTestPort=8766"), std::string::npos) << fileText();
}

TEST(QSettingsDefaults, IntegersAreSixtyFourBitAndSurviveAReadFromDisk) {
  platform::QSettingsDefaults defaults;
  defaults.setInteger("bigPort", 99999999999);
  defaults.setInteger("negativePort", -5);
  EXPECT_EQ(defaults.integer("bigPort"), 99999999999);
  writeFileExternally("reloadMarker1=1\n");
  EXPECT_EQ(defaults.integer("bigPort"), 99999999999);
  EXPECT_EQ(defaults.integer("negativePort"), -5);
  EXPECT_EQ(platform::QSettingsDefaults().integer("bigPort"), 99999999999);
}

TEST(QSettingsDefaults, HandWrittenValuesThatAreNoNumberReadAsAbsent) {
  platform::QSettingsDefaults defaults;
  ASSERT_EQ(defaults.integer("handNumber"), std::nullopt);
  writeFileExternally(
      "handNumber=8765\n"
      "handLarge=99999999999\n"
      "handText=abc\n"
      "handTrailing=12abc\n"
      "handEmpty=\n"
      "handFraction=1.5\n"
      "handList=1, 2\n"
      "handHuge=99999999999999999999\n");
  const std::vector<std::pair<std::string, std::optional<std::int64_t>>> cases{
      {"handNumber", 8765},          {"handLarge", 99999999999},   {"handText", std::nullopt},
      {"handTrailing", std::nullopt}, {"handEmpty", std::nullopt},  {"handFraction", std::nullopt},
      {"handList", std::nullopt},     {"handHuge", std::nullopt},   {"handMissing", std::nullopt}};
  for (const auto& [key, expected] : cases) EXPECT_EQ(defaults.integer(key), expected) << key;
}

TEST(QSettingsDefaults, AnotherProcessesWriteIsSeenByTheRunningInstance) {
  platform::QSettingsDefaults defaults;
  defaults.setStringList("externalList", {"10.0.0.1"});
  writeFileExternally("externalInteger=42\n");
  EXPECT_EQ(defaults.integer("externalInteger"), 42);
  EXPECT_EQ(defaults.stringList("externalList"), (std::vector<std::string>{"10.0.0.1"}));
}

TEST(QSettingsDefaults, StringListsRoundTripThroughTheFile) {
  const std::vector<std::vector<std::string>> lists{
      {},
      {"192.168.1.20"},
      {"127.0.0.1", "::1", "fe80::1"},
      {"a,b"},
      {"a,b", "c"},
      {"with space", "quote\"d", "back\\slash", "=equals", "\xc3\xbcml\xc3\xa4ut"},
      {"@Invalid()"},
      {"", "x"},
  };
  platform::QSettingsDefaults defaults;
  for (std::size_t i = 0; i < lists.size(); ++i) {
    defaults.setStringList("list" + std::to_string(i), lists[i]);
  }
  writeFileExternally("reloadMarker2=1\n");
  for (std::size_t i = 0; i < lists.size(); ++i) {
    EXPECT_EQ(defaults.stringList("list" + std::to_string(i)), lists[i]) << "list " << i;
  }
  EXPECT_TRUE(defaults.stringList("listMissing").empty());
}

TEST(QSettingsDefaults, ChangeCallbacksRunOnTheMainThreadForTheirKeyOnly) {
  platform::QSettingsDefaults defaults;
  int portChanges = 0;
  int otherChanges = 0;
  bool offMainThread = false;
  const auto mainThread = QCoreApplication::instance()->thread();
  const auto port = defaults.observe("observedPort", [&] {
    offMainThread |= QThread::currentThread() != mainThread;
    ++portChanges;
  });
  defaults.observe("observedOther", [&] { ++otherChanges; });

  std::thread writer([&] {
    defaults.setInteger("observedPort", 1);
    defaults.setStringList("observedPort", {"x"});
  });
  writer.join();
  ASSERT_TRUE(processEventsUntil([&] { return portChanges == 2; }));
  EXPECT_FALSE(offMainThread);
  EXPECT_EQ(otherChanges, 0);

  defaults.removeObserver(port);
  defaults.setInteger("observedPort", 2);
  defaults.setInteger("observedOther", 2);
  ASSERT_TRUE(processEventsUntil([&] { return otherChanges == 1; }));
  EXPECT_EQ(portChanges, 2);
}

TEST(QSettingsDefaults, ACallbackStillQueuedWhenTheServiceGoesIsDropped) {
  int changes = 0;
  {
    platform::QSettingsDefaults defaults;
    defaults.observe("droppedKey", [&] { ++changes; });
    defaults.setInteger("droppedKey", 1);
  }
  // A marker queued behind the change tells when the change would have run.
  bool marker = false;
  QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { marker = true; }, Qt::QueuedConnection);
  ASSERT_TRUE(processEventsUntil([&] { return marker; }));
  EXPECT_EQ(changes, 0);
}

// What can stand at the settings path instead of a regular file; each test gets a folder of its own.
struct UnusableCase {
  const char* label;
  void (*make)(const std::filesystem::path& settings);
};

class UnusableSettingsFile : public ::testing::TestWithParam<UnusableCase> {};

TEST_P(UnusableSettingsFile, IsNeverOpenedAndNoWriteCountsAsStored) {
  const auto folder = TemporaryHome::current() / "unusable" / GetParam().label;
  const auto settings = folder / "Tessaro" / "Tessaro.conf";
  std::filesystem::create_directories(settings.parent_path());
  GetParam().make(settings);
  LogCapture log;

  // A FIFO would block the constructor's first read for ever: the test would time out.
  platform::QSettingsDefaults defaults(QString::fromStdString(settings.native()));
  EXPECT_EQ(defaults.integer("port"), std::nullopt);
  EXPECT_EQ(defaults.stringList("approvedPhones"), std::vector<std::string>{});
  EXPECT_FALSE(defaults.setStringList("approvedPhones", {"10.0.0.5"}));
  EXPECT_FALSE(defaults.setInteger("port", 9000));
  EXPECT_EQ(defaults.integer("port"), 9000);
  EXPECT_EQ(defaults.stringList("approvedPhones"), std::vector<std::string>{"10.0.0.5"}) << "it holds for this run";
  EXPECT_FALSE(log.lines().empty()) << "the refusal is logged";
}

INSTANTIATE_TEST_SUITE_P(
    Paths, UnusableSettingsFile,
    ::testing::Values(
        UnusableCase{"Fifo", [](const std::filesystem::path& settings) { ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0); }},
        UnusableCase{"Folder", [](const std::filesystem::path& settings) { std::filesystem::create_directory(settings); }},
        UnusableCase{"LinkToAFifo",
                     [](const std::filesystem::path& settings) {
                       ASSERT_EQ(::mkfifo((settings.parent_path() / "pipe").c_str(), 0600), 0);
                       std::filesystem::create_symlink("pipe", settings);
                     }},
        // Its folder cannot be made: a file stands where it belongs.
        UnusableCase{"FolderBlocked",
                     [](const std::filesystem::path& settings) {
                       std::filesystem::remove(settings.parent_path());
                       std::ofstream(settings.parent_path()) << "not a folder";
                     }}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(QSettingsDefaults, OnceTheFileCanBeWrittenAgainWritesAreStoredAgain) {
  const auto folder = TemporaryHome::current() / "recovers" / "Tessaro";
  std::filesystem::create_directories(folder.parent_path());
  std::ofstream(folder) << "a file where the folder belongs";
  platform::QSettingsDefaults defaults(QString::fromStdString((folder / "Tessaro.conf").native()));
  EXPECT_FALSE(defaults.setInteger("port", 9001));
  std::filesystem::remove(folder);
  std::filesystem::create_directory(folder);
  EXPECT_TRUE(defaults.setInteger("port", 9002));
  EXPECT_EQ(platform::QSettingsDefaults(QString::fromStdString((folder / "Tessaro.conf").native())).integer("port"), 9002);
}

TEST(QSettingsDefaults, AFifoStaysAFifoAndALinkToARegularFileIsFollowed) {
  const auto folder = TemporaryHome::current() / "linked";
  std::filesystem::create_directories(folder);
  const auto real = folder / "real.conf";
  std::ofstream(real) << "[General]\nport=8123\n";
  std::filesystem::create_symlink(real, folder / "Tessaro.conf");
  platform::QSettingsDefaults linked(QString::fromStdString((folder / "Tessaro.conf").native()));
  EXPECT_EQ(linked.integer("port"), 8123);
  EXPECT_TRUE(linked.setInteger("port", 8124));

  const auto fifo = folder / "fifo.conf";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  platform::QSettingsDefaults refused(QString::fromStdString(fifo.native()));
  refused.setInteger("port", 1);
  EXPECT_EQ(std::filesystem::status(fifo).type(), std::filesystem::file_type::fifo);
}

}  // namespace
