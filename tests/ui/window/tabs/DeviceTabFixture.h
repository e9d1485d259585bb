#pragma once

#include "link/WebSocketServer.h"
#include "platform/Services.h"
#include "platform/Workspace.h"
#include "state/HistoryStore.h"
#include "support/FakeServices.h"
#include "support/LoopbackServer.h"
#include "support/PhoneClient.h"
#include "support/TemporaryHome.h"
#include "support/WebSocketServerProbe.h"
#include "support/qt/QtWait.h"
#include "window/SettingsView.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QCoreApplication>
#include <QDir>
#include <QMainWindow>
#include <QTest>

#include <boost/json/parse.hpp>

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
  bool openUrl(const std::string&) override { return true; }
  void revealFile(const std::filesystem::path& file) override { revealed.push_back(file); }
  bool openNotificationSettings() override { return true; }
  void setActivationPolicy(ActivationPolicy) override {}
  ActivationPolicy activationPolicy() const override { return ActivationPolicy::regular; }
  std::vector<std::filesystem::path> revealed;
};

// The main window's root view in a window of the host's size, showing one device tab, with the
// application's own server listening and a test phone connected to it. The server's hops to the main
// queue run while the test waits (settle).
class DeviceTabFixture : public ::testing::Test {
 protected:
  explicit DeviceTabFixture(SettingsView::Tab tab) : tab_(tab) {}

  void SetUp() override {
    platform::services().workspace = &workspace;
    folder = TemporaryHome::current() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    downloads = folder / "Downloads";
    std::filesystem::create_directories(downloads);
    fakes.hostInfo.setDownloadsFolder(downloads);
    fakes.defaults.setInteger("selectedSettingsTab", tab_);

    server.historyStore = store;
    server.onStatusChange = [this](const std::string& status) {
      std::lock_guard lock(mutex);
      statuses.push_back(status);
    };
    ASSERT_TRUE(startServer());
    ASSERT_TRUE(phone.connect(port)) << phone.lastError();
    const auto greeting = phone.receive();
    ASSERT_TRUE(greeting);
    ASSERT_NE(greeting->find("\"connected\""), std::string::npos) << *greeting;
    phone.ignoreActions({"get_sms_history", "get_call_history"});

    window = std::make_unique<QMainWindow>();
    view = new SettingsView();
    view->setHistory(store);
    window->setCentralWidget(view);
    window->resize(850, 550);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    settle();
  }

  void TearDown() override {
    phone.close();
    server.stop();
    WebSocketServerProbe::onQueue(server, [] {});
    WebSocketServerProbe::onQueue(server, [] {});
    fakes.mainQueue.drain();
    server.onStatusChange = nullptr;
    server.historyStore.reset();
    window.reset();
    settle();
  }

  bool startServer() {
    for (int attempt = 0; attempt < 20; ++attempt) {
      port = LoopbackServer::freePort();
      fakes.defaults.setInteger("port", port);
      fakes.defaults.setStringList("approvedPhones", {"127.0.0.1"});
      server.start();
      const std::string listening = "listening on :" + std::to_string(port);
      bool settled = false;
      bool listened = false;
      fakes.mainQueue.drainUntil([&] {
        std::lock_guard lock(mutex);
        for (const auto& status : statuses) {
          if (status == listening) listened = settled = true;
          if (status.rfind("failed", 0) == 0 || status.rfind("error", 0) == 0) settled = true;
        }
        return settled;
      });
      if (listened) return true;
      server.stop();
    }
    return false;
  }

  // Runs the server's hops and the Qt event loop (posted layout and paint requests included) until
  // `done` holds.
  bool settle(const std::function<bool()>& done = [] { return true; }) {
    return processEventsUntil([&] {
      fakes.mainQueue.drain();
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
      return done();
    });
  }

  void phoneSays(const std::string& json) { ASSERT_TRUE(phone.sendText(json)) << phone.lastError(); }

  // The next message the phone receives, as JSON.
  boost::json::object phoneReceives() {
    const auto message = phone.receive();
    EXPECT_TRUE(message.has_value()) << "the phone received nothing";
    return message ? boost::json::parse(*message).as_object() : boost::json::object{};
  }

  // The texts the list's rows give a screen reader, top to bottom, as QAccessible reads them.
  static std::vector<std::string> accessibleRows(QAbstractItemView* list) {
    std::vector<std::string> rows;
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(list);
    if (table == nullptr) return rows;
    for (int i = 0; i < table->childCount(); ++i) {
      QAccessibleInterface* cell = table->child(i);
      if (cell != nullptr && cell->role() != QAccessible::ColumnHeader && cell->role() != QAccessible::RowHeader) {
        rows.push_back(cell->text(QAccessible::Name).toStdString());
      }
    }
    return rows;
  }

  template <class Editor>
  static Editor* rowEditor(QAbstractItemView* list, int row) {
    return qobject_cast<Editor*>(list->indexWidget(list->model()->index(row, 0)));
  }

  // Pictures for a reviewer, under the build folder.
  void saveScreenshot(const QString& name) {
    const char* build = std::getenv("TESSARO_BUILD_DIR");
    const QString screenshots = QString::fromUtf8(build != nullptr ? build : ".") + QStringLiteral("/screenshots");
    QDir().mkpath(screenshots);
    settle();
    ASSERT_TRUE(window->grab().save(screenshots + QLatin1Char('/') + name, "PNG"));
  }

  FakeServices fakes;
  RecordingWorkspace workspace;
  WebSocketServer& server = WebSocketServer::shared();
  std::shared_ptr<HistoryStore> store = std::make_shared<HistoryStore>();
  std::mutex mutex;
  std::vector<std::string> statuses;
  std::uint16_t port = 0;
  PhoneClient phone;
  std::unique_ptr<QMainWindow> window;
  SettingsView* view = nullptr;
  std::filesystem::path folder;
  std::filesystem::path downloads;

 private:
  SettingsView::Tab tab_;
};
