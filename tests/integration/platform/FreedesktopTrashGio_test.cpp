#include "platform/linux/FreedesktopTrash.h"
#include "support/TemporaryHome.h"
#include "support/qt/QtWait.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

void write(const fs::path& file) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "x";
}

bool trashServiceAnswers() {
  GFile* trash = g_file_new_for_uri("trash:///");
  GFileEnumerator* items = g_file_enumerate_children(trash, G_FILE_ATTRIBUTE_STANDARD_NAME,
                                                     G_FILE_QUERY_INFO_NONE, nullptr, nullptr);
  if (items != nullptr) g_object_unref(items);
  g_object_unref(trash);
  return items != nullptr;
}

bool moveToTrash(const fs::path& path) {
  GFile* file = g_file_new_for_path(path.c_str());
  const bool trashed = g_file_trash(file, nullptr, nullptr);
  g_object_unref(file);
  return trashed;
}

bool emptyOrMissing(const fs::path& folder) { return !fs::exists(folder) || fs::is_empty(folder); }

// gvfs's daemon, which serves trash:///, on a session bus of this test's own and the temporary home.
// The process's GIO has not touched a bus yet, so it takes this one.
class TrashService : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* override = std::getenv("TESSARO_TEST_GVFSD");  // an unpacked gvfs, for a machine without it
    const QString gvfsd = QString::fromUtf8(override != nullptr ? override : "/usr/libexec/gvfsd");
    if (!fs::exists(gvfsd.toStdString())) GTEST_SKIP() << "gvfs is not installed";
    bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=" TESSARO_TEST_BUS_CONFIG),
                                               QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    ASSERT_TRUE(bus.waitForStarted(5000));
    ASSERT_TRUE(processEventsUntil([&] { return bus.canReadLine(); }));
    const QByteArray address = bus.readLine().trimmed();
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.constData(), 1);
    // Its own process group, so that the trash backend it starts goes with it.
    daemon.setChildProcessModifier([] { ::setpgid(0, 0); });
    daemon.start(gvfsd, {QStringLiteral("--no-fuse")});
    ASSERT_TRUE(daemon.waitForStarted(5000));
    // GIO picks its file system once, at the first call: only with the daemon on the bus is it gvfs's.
    QDBusConnection watcher = QDBusConnection::connectToBus(QString::fromUtf8(address), watcherName);
    ASSERT_TRUE(processEventsUntil(
        [&] { return watcher.interface()->isServiceRegistered(QStringLiteral("org.gtk.vfs.Daemon")).value(); }, 20s));
    ASSERT_TRUE(processEventsUntil(trashServiceAnswers, 20s)) << "trash:/// is not served";
  }

  void TearDown() override {
    if (daemon.state() != QProcess::NotRunning) {
      ::kill(-static_cast<pid_t>(daemon.processId()), SIGTERM);
      daemon.waitForFinished(5000);
    }
    QDBusConnection::disconnectFromBus(watcherName);
    bus.kill();
    bus.waitForFinished();
  }

  fs::path homeTrash() const { return TemporaryHome::current() / ".local/share/Trash"; }

  QProcess bus;
  QProcess daemon;
  const QString watcherName = QStringLiteral("trash-service-watcher");
};

TEST_F(TrashService, EmptiesWhatTheDesktopTrashedFoldersIncluded) {
  const fs::path home = TemporaryHome::current();
  write(home / "trashed.txt");
  write(home / "album/photo.jpg");
  write(home / "album/inner/deeper.txt");
  ASSERT_TRUE(moveToTrash(home / "trashed.txt"));
  ASSERT_TRUE(moveToTrash(home / "album"));
  const fs::path trash = homeTrash();
  ASSERT_FALSE(emptyOrMissing(trash / "files"));

  const platform::TrashEmptied emptied = platform::emptyEveryTrash(trash);
  EXPECT_EQ(emptied.serviceProblem, std::nullopt);
  EXPECT_EQ(emptied.failure, std::nullopt);
  EXPECT_TRUE(emptyOrMissing(trash / "files"));
  EXPECT_TRUE(emptyOrMissing(trash / "info"));
  EXPECT_TRUE(processEventsUntil([] {
    GFile* root = g_file_new_for_uri("trash:///");
    GFileInfo* info = g_file_query_info(root, G_FILE_ATTRIBUTE_TRASH_ITEM_COUNT, G_FILE_QUERY_INFO_NONE, nullptr,
                                        nullptr);
    const bool empty = info != nullptr && g_file_info_get_attribute_uint32(info, G_FILE_ATTRIBUTE_TRASH_ITEM_COUNT) == 0;
    if (info != nullptr) g_object_unref(info);
    g_object_unref(root);
    return empty;
  })) << "trash:/// still counts items";
}

// Without a trash service (here: GIO told to use the local files only) the home trash is still emptied,
// and the caller learns why nothing else was.
TEST(TrashWithoutService, EmptiesTheHomeTrashAndSaysWhy) {
  const fs::path trash = TemporaryHome::current() / "no-service/Trash";
  write(trash / "files/a.txt");
  write(trash / "info/a.txt.trashinfo");
  const platform::TrashEmptied emptied = platform::emptyEveryTrash(trash);
  if (!emptied.serviceProblem) GTEST_SKIP() << "a trash service answers on this bus";
  EXPECT_EQ(emptied.failure, std::nullopt);
  EXPECT_TRUE(emptyOrMissing(trash / "files"));
  EXPECT_TRUE(emptyOrMissing(trash / "info"));
}

}  // namespace
