#include "platform/linux/FreedesktopTrash.h"
#include "platform/linux/LinuxSystemActions.h"
#include "platform/linux/PactlVolume.h"

#include "support/qt/QtWait.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDesktopServices>
#include <QObject>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Failure = std::optional<std::string>;

// Runs one action and waits on the event loop for its completion.
Failure run(const std::function<void(platform::SystemActions::Completion)>& action) {
  bool finished = false;
  Failure failure;
  int calls = 0;
  action([&](Failure result) {
    ++calls;
    finished = true;
    failure = std::move(result);
  });
  EXPECT_TRUE(processEventsUntil([&] { return finished; })) << "no completion";
  EXPECT_EQ(calls, 1);
  return failure;
}

class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "tessaro-actions-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(path_, ignored)) {
      if (entry.is_directory(ignored) && !entry.is_symlink(ignored))
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void write(const fs::path& file, const std::string& text = "x") {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

bool isEmptyFolder(const fs::path& folder) { return fs::is_directory(folder) && fs::is_empty(folder); }

// ---- empty trash ----------------------------------------------------------------------------------

class EmptyTrash : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::getenv("XDG_DATA_HOME") ? std::optional<std::string>(std::getenv("XDG_DATA_HOME"))
                                             : std::nullopt;
    ::setenv("XDG_DATA_HOME", (home.path() / "data").c_str(), 1);
  }
  void TearDown() override {
    if (previous_)
      ::setenv("XDG_DATA_HOME", previous_->c_str(), 1);
    else
      ::unsetenv("XDG_DATA_HOME");
  }
  fs::path trash() const { return home.path() / "data/Trash"; }

  TemporaryFolder home;
  TemporaryFolder outside;
  platform::LinuxSystemActions actions{QDBusConnection(QStringLiteral("unused")),
                                       QDBusConnection(QStringLiteral("unused"))};

 private:
  std::optional<std::string> previous_;
};

TEST_F(EmptyTrash, DeletesFilesFoldersAndInfoButNothingALinkPointsTo) {
  ASSERT_EQ(platform::LinuxSystemActions::homeTrash(), trash());
  write(outside.path() / "target.txt", "keep me");
  write(outside.path() / "folder/inner.txt", "keep me too");
  write(trash() / "files/a.txt");
  write(trash() / "files/folder/nested/deep.txt");
  write(trash() / "files/.hidden");
  write(trash() / "files/readonly/child.txt");
  fs::permissions(trash() / "files/readonly", fs::perms::owner_read | fs::perms::owner_exec);
  fs::create_symlink(outside.path() / "target.txt", trash() / "files/link-to-file");
  fs::create_symlink(outside.path() / "folder", trash() / "files/link-to-folder");
  fs::create_symlink(outside.path() / "gone", trash() / "files/dangling");
  write(trash() / "info/a.txt.trashinfo", "[Trash Info]\nPath=/a.txt\n");
  write(trash() / "info/folder.trashinfo", "[Trash Info]\nPath=/folder\n");
  write(trash() / "directorysizes", "4096 1700000000 folder\n");

  EXPECT_EQ(run([&](auto done) { actions.emptyTrash(done); }), std::nullopt);

  EXPECT_TRUE(isEmptyFolder(trash() / "files"));
  EXPECT_TRUE(isEmptyFolder(trash() / "info"));
  EXPECT_FALSE(fs::exists(trash() / "directorysizes"));
  EXPECT_TRUE(fs::exists(outside.path() / "target.txt"));
  EXPECT_TRUE(fs::exists(outside.path() / "folder/inner.txt"));
}

TEST_F(EmptyTrash, AMissingTrashIsAlreadyEmpty) {
  EXPECT_EQ(run([&](auto done) { actions.emptyTrash(done); }), std::nullopt);
  EXPECT_FALSE(fs::exists(trash()));
}

TEST_F(EmptyTrash, AFilesFolderThatIsALinkIsNotFollowed) {
  write(outside.path() / "precious.txt");
  fs::create_directories(trash());
  fs::create_symlink(outside.path(), trash() / "files");
  const Failure failure = run([&](auto done) { actions.emptyTrash(done); });
  ASSERT_TRUE(failure);
  EXPECT_NE(failure->find("is not a folder"), std::string::npos) << *failure;
  EXPECT_TRUE(fs::exists(outside.path() / "precious.txt"));
}

TEST_F(EmptyTrash, FoldersTrashedWithoutPermissionsAreStillDeleted) {
  write(trash() / "files/locked/inside.txt");
  write(trash() / "files/readonly/inside.txt");
  fs::permissions(trash() / "files/locked", fs::perms::none);
  fs::permissions(trash() / "files/readonly", fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(platform::emptyFreedesktopTrash(trash()), std::nullopt);
  EXPECT_TRUE(isEmptyFolder(trash() / "files"));
}

// ---- volume ---------------------------------------------------------------------------------------

TEST(PactlVolumeReading, ReadsTheLoudestChannel) {
  EXPECT_EQ(
      platform::parsePactlVolume("Volume: front-left: 64225 /  98% / -0.53 dB,   front-right: 64225 /  98% / "
                                 "-0.53 dB\n        balance 0.00\n"),
      98);
  EXPECT_EQ(platform::parsePactlVolume("Volume: front-left: 1 /  40% / x,   front-right: 1 / 55% / x\n"), 55);
  EXPECT_EQ(platform::parsePactlVolume("Volume: mono: 98304 / 150% / 10.57 dB\n"), 150);
  EXPECT_EQ(platform::parsePactlVolume("Failure: No such entity\n"), std::nullopt);
  EXPECT_EQ(platform::parsePactlVolume(""), std::nullopt);
}

TEST(PactlVolumeReading, StepsStopAtTheEnds) {
  EXPECT_EQ(platform::steppedVolume(98, 5), 100);
  EXPECT_EQ(platform::steppedVolume(40, 5), 45);
  EXPECT_EQ(platform::steppedVolume(100, 5), std::nullopt);
  EXPECT_EQ(platform::steppedVolume(150, 5), std::nullopt);  // up never turns it down
  EXPECT_EQ(platform::steppedVolume(150, -5), 145);
  EXPECT_EQ(platform::steppedVolume(3, -5), 0);
  EXPECT_EQ(platform::steppedVolume(0, -5), std::nullopt);
}

// A pactl earlier on PATH that records its arguments and reports the volume it is told to.
class Volume : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path script = bin.path() / "pactl";
    std::ofstream(script)
        << "#!/bin/sh\n"
           "echo \"$LC_ALL $*\" >> \""
        << (bin.path() / "calls").string()
        << "\"\n"
           "if [ -n \"$PACTL_FAIL\" ]; then echo 'Connection failure: Connection refused' >&2; exit 1; fi\n"
           "case \"$1\" in get-sink-volume)\n"
           "  echo \"Volume: front-left: 64225 /  ${PACTL_VOLUME}% / -0.53 dB,   front-right: 64225 /  "
           "${PACTL_VOLUME}% / -0.53 dB\"\n"
           "  echo '        balance 0.00' ;;\n"
           "esac\n";
    fs::permissions(script, fs::perms::owner_all);
    path_ = std::getenv("PATH");
    ::setenv("PATH", (bin.path().string() + ":" + path_).c_str(), 1);
    ::setenv("PACTL_VOLUME", "98", 1);
    ::unsetenv("PACTL_FAIL");
  }
  void TearDown() override {
    ::setenv("PATH", path_.c_str(), 1);
    ::unsetenv("PACTL_VOLUME");
    ::unsetenv("PACTL_FAIL");
  }
  std::vector<std::string> calls() const {
    std::vector<std::string> lines;
    std::ifstream in(bin.path() / "calls");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    fs::remove(bin.path() / "calls");
    return lines;
  }

  TemporaryFolder bin;
  std::string path_;
  platform::LinuxSystemActions actions{QDBusConnection(QStringLiteral("unused")),
                                       QDBusConnection(QStringLiteral("unused"))};
};

TEST_F(Volume, StepsFivePointsFromTheCurrentVolumeAndStopsAtAHundred) {
  EXPECT_EQ(run([&](auto done) { actions.volumeUp(done); }), std::nullopt);
  EXPECT_EQ(calls(), (std::vector<std::string>{"C get-sink-volume @DEFAULT_SINK@",
                                               "C set-sink-volume @DEFAULT_SINK@ 100%"}));
  EXPECT_EQ(run([&](auto done) { actions.volumeDown(done); }), std::nullopt);
  EXPECT_EQ(calls(), (std::vector<std::string>{"C get-sink-volume @DEFAULT_SINK@",
                                               "C set-sink-volume @DEFAULT_SINK@ 93%"}));
  ::setenv("PACTL_VOLUME", "100", 1);
  EXPECT_EQ(run([&](auto done) { actions.volumeUp(done); }), std::nullopt);
  EXPECT_EQ(calls(), (std::vector<std::string>{"C get-sink-volume @DEFAULT_SINK@"}));
}

TEST_F(Volume, AFailingPactlIsReportedWithItsMessage) {
  ::setenv("PACTL_FAIL", "1", 1);
  const Failure failure = run([&](auto done) { actions.volumeUp(done); });
  ASSERT_TRUE(failure);
  EXPECT_NE(failure->find("Connection refused"), std::string::npos) << *failure;
  EXPECT_EQ(calls().size(), 1u);
}

TEST_F(Volume, AMissingPactlIsReported) {
  ::setenv("PATH", bin.path().c_str(), 1);
  fs::remove(bin.path() / "pactl");
  const Failure failure = run([&](auto done) { actions.volumeDown(done); });
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->rfind("pactl could not be started", 0), 0u) << *failure;
}

// ---- lock and sleep -------------------------------------------------------------------------------

// Each stand-in records its calls and, when told to fail, answers with an error. (The D-Bus
// context must be a direct base of the class that moc sees.)
#define TESSARO_STAND_IN_BODY                                                                \
 public:                                                                                     \
  explicit STAND_IN(std::vector<std::string>& calls) : calls_(calls) {}                      \
  bool fail = false;                                                                         \
                                                                                             \
 private:                                                                                    \
  void record(const std::string& call) {                                                     \
    calls_.push_back(call);                                                                  \
    if (fail) sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Permission denied")); \
  }                                                                                          \
  std::vector<std::string>& calls_;

#define STAND_IN LogindSession
class LogindSession : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")
  TESSARO_STAND_IN_BODY
 public Q_SLOTS:
  void Lock() { record("logind Lock"); }
};
#undef STAND_IN

#define STAND_IN LogindManager
class LogindManager : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
  TESSARO_STAND_IN_BODY
 public Q_SLOTS:
  void Suspend(bool interactive) {
    record(std::string("logind Suspend ") + (interactive ? "true" : "false"));
  }
};
#undef STAND_IN

#define STAND_IN ScreenSaver
class ScreenSaver : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
  TESSARO_STAND_IN_BODY
 public Q_SLOTS:
  void Lock() { record("screensaver Lock"); }
};
#undef STAND_IN

// Stand-ins on a connection of their own to the test's session bus, which also plays the system bus.
class LockAndSleep : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!QDBusConnection::sessionBus().isConnected())
      GTEST_SKIP() << "needs a session bus (scripts/test starts one)";
    standIns_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(
        QDBusConnection::SessionBus, QStringLiteral("system-action-stand-ins")));
    ASSERT_TRUE(standIns_->isConnected());
  }
  void TearDown() override {
    if (!standIns_) return;
    standIns_->unregisterService(QStringLiteral("org.freedesktop.login1"));
    standIns_->unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
    QDBusConnection::disconnectFromBus(QStringLiteral("system-action-stand-ins"));
  }
  void startLogind() {
    ASSERT_TRUE(standIns_->registerObject(QStringLiteral("/org/freedesktop/login1/session/auto"), &session,
                                          QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(standIns_->registerObject(QStringLiteral("/org/freedesktop/login1"), &manager,
                                          QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(standIns_->registerService(QStringLiteral("org.freedesktop.login1")));
  }
  void startScreenSaver() {
    ASSERT_TRUE(standIns_->registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &screenSaver,
                                          QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(standIns_->registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
  }

  std::vector<std::string> calls;
  LogindSession session{calls};
  LogindManager manager{calls};
  ScreenSaver screenSaver{calls};
  platform::LinuxSystemActions actions{QDBusConnection::sessionBus(), QDBusConnection::sessionBus()};

 private:
  std::unique_ptr<QDBusConnection> standIns_;
};

TEST_F(LockAndSleep, LockAsksLogindForTheCallersSession) {
  startLogind();
  startScreenSaver();
  EXPECT_EQ(run([&](auto done) { actions.lockScreen(done); }), std::nullopt);
  EXPECT_EQ(calls, (std::vector<std::string>{"logind Lock"}));
}

TEST_F(LockAndSleep, AFailingLogindFallsBackToTheScreenSaver) {
  session.fail = true;
  startLogind();
  startScreenSaver();
  EXPECT_EQ(run([&](auto done) { actions.lockScreen(done); }), std::nullopt);
  EXPECT_EQ(calls, (std::vector<std::string>{"logind Lock", "screensaver Lock"}));
}

TEST_F(LockAndSleep, NoSystemBusAtAllAlsoFallsBack) {
  startScreenSaver();
  platform::LinuxSystemActions withoutSystemBus{QDBusConnection(QStringLiteral("never-connected")),
                                                QDBusConnection::sessionBus()};
  EXPECT_EQ(run([&](auto done) { withoutSystemBus.lockScreen(done); }), std::nullopt);
  EXPECT_EQ(calls, (std::vector<std::string>{"screensaver Lock"}));
}

TEST_F(LockAndSleep, WhenBothFailTheFailureNamesBoth) {
  session.fail = true;
  startLogind();  // and no screen saver at all
  const Failure failure = run([&](auto done) { actions.lockScreen(done); });
  ASSERT_TRUE(failure);
  EXPECT_NE(failure->find("logind: org.freedesktop.DBus.Error.AccessDenied: Permission denied"),
            std::string::npos)
      << *failure;
  EXPECT_NE(failure->find("screen saver: org.freedesktop.DBus.Error.ServiceUnknown"), std::string::npos)
      << *failure;
  EXPECT_EQ(calls, (std::vector<std::string>{"logind Lock"}));
}

TEST_F(LockAndSleep, SleepSuspendsWithoutInteraction) {
  startLogind();
  EXPECT_EQ(run([&](auto done) { actions.sleep(done); }), std::nullopt);
  EXPECT_EQ(calls, (std::vector<std::string>{"logind Suspend false"}));
}

TEST_F(LockAndSleep, AFailedSuspendIsReported) {
  manager.fail = true;
  startLogind();
  const Failure failure = run([&](auto done) { actions.sleep(done); });
  EXPECT_EQ(failure, "logind: org.freedesktop.DBus.Error.AccessDenied: Permission denied");
}

// ---- open URL -------------------------------------------------------------------------------------

class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  std::vector<QUrl> opened;
 public Q_SLOTS:
  void open(const QUrl& url) { opened.push_back(url); }
};

TEST(OpenUrl, OnlyWebAddressesReachTheDesktopsHandler) {
  UrlCatcher catcher;
  for (const char* scheme : {"http", "https", "file", "javascript", "ftp", "mailto"}) {
    QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
  }
  platform::LinuxSystemActions actions{QDBusConnection(QStringLiteral("unused")),
                                       QDBusConnection(QStringLiteral("unused"))};
  struct Case {
    std::string url;
    bool opens;
  };
  const Case cases[] = {
      {"http://example.com/page", true}, {"https://example.com/?q=\"quoted\\\"", true},
      {"HTTPS://Example.com/", true},    {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},    {"/usr/share/applications/evil.desktop", false},
      {"evil.desktop", false},           {"ftp://example.com/x", false},
      {"http:///no-host", false},        {"", false},
  };
  for (const Case& c : cases) {
    catcher.opened.clear();
    const Failure failure = run([&](auto done) { actions.openUrl(c.url, done); });
    EXPECT_EQ(failure.has_value(), !c.opens) << c.url;
    ASSERT_EQ(catcher.opened.size(), c.opens ? 1u : 0u) << c.url;
    if (c.opens) {
      EXPECT_TRUE(catcher.opened[0].scheme() == "http" || catcher.opened[0].scheme() == "https");
    }
  }
  catcher.opened.clear();
  run([&](auto done) { actions.openUrl("https://example.com/?q=\"quoted\\\"", done); });
  ASSERT_EQ(catcher.opened.size(), 1u);
  EXPECT_EQ(catcher.opened[0].host().toStdString(), "example.com");
  EXPECT_EQ(catcher.opened[0].query(QUrl::FullyDecoded).toStdString(), "q=\"quoted\\\"");
  for (const char* scheme : {"http", "https", "file", "javascript", "ftp", "mailto"}) {
    QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
  }
}

}  // namespace

#include "LinuxSystemActions_test.moc"
