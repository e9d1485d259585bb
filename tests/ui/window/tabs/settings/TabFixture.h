#pragma once

#include "link/WebSocketServer.h"
#include "platform/Services.h"
#include "platform/Workspace.h"
#include "platform/linux/XdgAutostartLoginItems.h"
#include "state/HistoryStore.h"
#include "support/FakePeerApproval.h"
#include "support/PhoneClient.h"
#include "support/PhoneSteps.h"
#include "support/qt/ListeningServer.h"
#include "support/qt/QtDesktopFakes.h"
#include "support/qt/QtWait.h"
#include "support/qt/Screenshots.h"
#include "window/SettingsView.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The main window's root view on its own, on the real Qt main queue, with the process's one server
// (the tabs reach it through WebSocketServer::shared()) and fakes for the rest of the desktop. The
// autostart entry lives in the test process's temporary home.
class TabFixture : public ::testing::Test, protected QtDesktopFakes {
 protected:
  TabFixture() : QtDesktopFakes(platform::Workspace::ActivationPolicy::accessory) {}

  void SetUp() override {
    auto& services = platform::services();
    services.loginItems = &loginItems;
    services.peerApproval = &approval;
    defaults.setStringList("approvedPhones", {"127.0.0.1"});  // the test phones connect from loopback
    std::filesystem::remove_all(platform::XdgAutostartLoginItems::entryPath().parent_path());
    server().historyStore = store;
    listening_.emplace(server(), defaults, [](const auto& done) { return settleUntil(done); });
  }

  void TearDown() override {
    view.reset();
    listening_->stop();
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
    const std::uint16_t port = listening_->listen();
    if (port == 0) ADD_FAILURE() << "the server did not listen";
    return port;
  }

  bool waitForStatus(const std::string& status) { return listening_->waitForStatus(status); }

  // Every name and text that a screen reader finds on screen below `widget`.
  static QStringList accessibleTexts(QWidget* widget) {
    QStringList texts;
    collect(QAccessible::queryAccessibleInterface(widget), texts);
    return texts;
  }

  // Pictures for a reviewer, under the build folder.
  static void saveScreenshot(QWidget& widget, const QString& name) {
    const QPixmap picture = widget.grab();
    ASSERT_FALSE(picture.isNull());
    ASSERT_TRUE(picture.save(screenshotPath(name), "PNG"));
  }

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

  std::optional<ListeningServer> listening_;
};
