#pragma once

#include "link/WebSocketServer.h"
#include "platform/Services.h"
#include "platform/Workspace.h"
#include "state/HistoryStore.h"
#include "support/FakeServices.h"
#include "support/PhoneClient.h"
#include "support/RecordingWorkspace.h"
#include "support/TemporaryHome.h"
#include "support/qt/ListeningServer.h"
#include "support/qt/QtWait.h"
#include "support/qt/Screenshots.h"
#include "window/SettingsView.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QCoreApplication>
#include <QMainWindow>
#include <QTest>

#include <boost/json/parse.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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
    ASSERT_NO_FATAL_FAILURE(listening.listenWithPhone(phone, port));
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
    listening.stop();
    server.historyStore.reset();
    window.reset();
    settle();
  }

  // Runs the server's hops and the Qt event loop (posted layout and paint requests included) until
  // `done` holds.
  bool settle(const std::function<bool()>& done = [] { return true; }) {
    return settleUntil(fakes.mainQueue, done);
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
    settle();
    ASSERT_TRUE(window->grab().save(screenshotPath(name), "PNG"));
  }

  FakeServices fakes;
  RecordingWorkspace workspace;
  WebSocketServer& server = WebSocketServer::shared();
  std::shared_ptr<HistoryStore> store = std::make_shared<HistoryStore>();
  ListeningServer listening{server, fakes.defaults, [this](const auto& done) { return settle(done); }};
  std::uint16_t port = 0;
  PhoneClient phone;
  std::unique_ptr<QMainWindow> window;
  SettingsView* view = nullptr;
  std::filesystem::path folder;
  std::filesystem::path downloads;

 private:
  SettingsView::Tab tab_;
};
