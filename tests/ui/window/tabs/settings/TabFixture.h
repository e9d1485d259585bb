#pragma once

#include "link/WebSocketServer.h"
#include "platform/Services.h"
#include "platform/Workspace.h"
#include "platform/linux/QtMainQueue.h"
#include "platform/linux/XdgAutostartLoginItems.h"
#include "state/HistoryStore.h"
#include "support/FakeDefaults.h"
#include "support/FakePeerApproval.h"
#include "support/FakePlatform.h"
#include "support/LoopbackServer.h"
#include "support/PhoneClient.h"
#include "support/WebSocketServerProbe.h"
#include "support/qt/QtWait.h"
#include "window/SettingsView.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Records what the tabs ask of the desktop.
class RecordingWorkspace final : public platform::Workspace {
 public:
  bool openUrl(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  void revealFile(const std::filesystem::path&) override {}
  bool openNotificationSettings() override {
    ++notificationSettingsOpened;
    return true;
  }
  void setActivationPolicy(ActivationPolicy policy) override { policy_ = policy; }
  ActivationPolicy activationPolicy() const override { return policy_; }

  std::vector<std::string> opened;
  int notificationSettingsOpened = 0;

 private:
  ActivationPolicy policy_ = ActivationPolicy::accessory;
};

// The main window's root view on its own, on the real Qt main queue, with the process's one server
// (the tabs reach it through WebSocketServer::shared()) and fakes for the rest of the desktop. The
// autostart entry lives in the test process's temporary home.
class TabFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& services = platform::services();
    services.mainQueue = &mainQueue;
    services.defaults = &defaults;
    services.hostInfo = &hostInfo;
    services.clock = &clock;
    services.formats = &formats;
    services.pasteboard = &pasteboard;
    services.notifications = &notifications;
    services.accessibility = &accessibility;
    services.workspace = &workspace;
    services.loginItems = &loginItems;
    services.peerApproval = &approval;
    defaults.setStringList("approvedPhones", {"127.0.0.1"});  // the test phones connect from loopback
    std::filesystem::remove_all(platform::XdgAutostartLoginItems::entryPath().parent_path());
    server().historyStore = store;
    server().onStatusChange = [this](const std::string& status) {
      std::lock_guard lock(statusMutex_);
      statuses_.push_back(status);
    };
  }

  void TearDown() override {
    view.reset();
    server().stop();
    // The stop's reports reach the main queue while the services still exist.
    WebSocketServerProbe::onQueue(server(), [] {});
    WebSocketServerProbe::onQueue(server(), [] {});
    QCoreApplication::processEvents();
    server().onStatusChange = nullptr;
    QCoreApplication::processEvents();
    std::filesystem::remove_all(platform::XdgAutostartLoginItems::entryPath().parent_path());
    platform::services() = platform::Services{};
  }

  static WebSocketServer& server() { return WebSocketServer::shared(); }

  // A root view on screen, showing `tab`, active so that its fields take the focus.
  SettingsView& openView(SettingsView::Tab tab, QSize size = QSize(650, 550)) {
    defaults.setInteger("selectedSettingsTab", tab);
    view.reset();
    view = std::make_unique<SettingsView>();
    view->setHistory(store);
    view->resize(size);
    view->show();
    // Without a window manager the focus can only go to a window that is mapped, and a window of
    // another test shown meanwhile may take it back: asked again until it holds.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    bool active = false;
    for (int attempt = 0; attempt < 20 && !active; ++attempt) {
      view->activateWindow();
      active = QTest::qWaitForWindowActive(view.get(), 250);
    }
    EXPECT_TRUE(active);
    return *view;
  }

  // Starts the shared server on a free port (stored under "port") once it says it listens there.
  std::uint16_t listen() {
    for (int attempt = 0; attempt < 10; ++attempt) {
      const std::uint16_t port = LoopbackServer::freePort();
      defaults.setInteger("port", port);
      server().start();
      if (waitForStatus("listening on :" + std::to_string(port))) return port;
    }
    ADD_FAILURE() << "the server did not listen";
    return 0;
  }

  bool waitForStatus(const std::string& status) {
    return processEventsUntil([&] {
      std::lock_guard lock(statusMutex_);
      for (const auto& seen : statuses_) {
        if (seen == status) return true;
      }
      return false;
    });
  }

  // A test phone connected and greeted.
  static void connectPhone(PhoneClient& phone, std::uint16_t port, const std::string& from = "127.0.0.1") {
    ASSERT_TRUE(phone.connect(port, from)) << phone.lastError();
    const auto greeting = phone.receive();
    ASSERT_TRUE(greeting.has_value());
    ASSERT_NE(greeting->find("\"connected\""), std::string::npos) << *greeting;
  }

  // Every name and text that a screen reader finds on screen below `widget`.
  static QStringList accessibleTexts(QWidget* widget) {
    QStringList texts;
    collect(QAccessible::queryAccessibleInterface(widget), texts);
    return texts;
  }

  // Pictures for a reviewer, under the build folder.
  static void saveScreenshot(QWidget& widget, const QString& name) {
    const char* build = std::getenv("TESSARO_BUILD_DIR");
    const QString folder = QString::fromUtf8(build != nullptr ? build : ".") + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    const QPixmap picture = widget.grab();
    ASSERT_FALSE(picture.isNull());
    ASSERT_TRUE(picture.save(folder + QLatin1Char('/') + name, "PNG"));
  }

  platform::QtMainQueue mainQueue;
  FakeDefaults defaults;
  FakeHostInfo hostInfo;
  FakeClock clock;
  FakeFormats formats{clock};
  FakePasteboard pasteboard;
  FakeUserNotifications notifications;
  FakeAccessibility accessibility;
  RecordingWorkspace workspace;
  platform::XdgAutostartLoginItems loginItems{"/usr/bin/tessaro"};
  FakePeerApproval approval;
  std::shared_ptr<HistoryStore> store = std::make_shared<HistoryStore>();
  std::unique_ptr<SettingsView> view;

 private:
  static void collect(QAccessibleInterface* node, QStringList& texts) {
    if (node == nullptr || node->state().invisible) return;
    for (const auto kind : {QAccessible::Name, QAccessible::Value}) {
      const QString text = node->text(kind);
      if (!text.isEmpty()) texts << text;
    }
    for (int i = 0; i < node->childCount(); ++i) collect(node->child(i), texts);
  }

  std::mutex statusMutex_;
  std::vector<std::string> statuses_;
};
