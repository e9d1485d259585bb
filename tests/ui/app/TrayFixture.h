#pragma once

#include "AppDelegateProbe.h"

#include "link/WebSocketServer.h"
#include "platform/Services.h"
#include "platform/Workspace.h"
#include "state/HistoryStore.h"
#include "support/LoopbackServer.h"
#include "support/PhoneClient.h"
#include "support/PhoneSteps.h"
#include "support/WebSocketServerProbe.h"
#include "support/qt/QtDesktopFakes.h"
#include "support/qt/QtWait.h"
#include "support/qt/Screenshots.h"
#include "window/SettingsView.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMainWindow>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

// A delegate of its own per test, on the real Qt main queue, with fakes for the rest of the desktop.
class TrayFixture : public ::testing::Test, protected QtDesktopFakes {
 protected:
  void SetUp() override {
    defaults.setStringList("approvedPhones", {"127.0.0.1"});  // the test phones connect from loopback
    server = WebSocketServerProbe::make();
    delegate = std::make_unique<AppDelegate>(*server, store);
  }

  void TearDown() override {
    server->stop();
    // The stop's reports run while the delegate and the services still exist.
    WebSocketServerProbe::onQueue(*server, [] {});
    WebSocketServerProbe::onQueue(*server, [] {});
    QCoreApplication::processEvents();
    delegate.reset();
    server.reset();
    QCoreApplication::processEvents();
    platform::services() = platform::Services{};
  }

  // Starts the server on a free port, as launch step 8 does, once the status row says it listens.
  // Needs the menu (buildStatusMenu), whose status row follows the server.
  std::uint16_t listen() {
    for (int attempt = 0; attempt < 10; ++attempt) {
      const std::uint16_t port = LoopbackServer::freePort();
      defaults.setInteger("port", port);
      server->historyStore = store;
      server->start();
      const QString listening = QStringLiteral("Server: listening on :%1").arg(port);
      QAction* status = delegate->menu()->actions()[2];
      processEventsUntil([&] {
        return status->text() == listening || status->text().startsWith(QStringLiteral("Server: failed")) ||
               status->text().startsWith(QStringLiteral("Server: error"));
      });
      if (status->text() == listening) return port;
    }
    ADD_FAILURE() << "the server did not listen";
    return 0;
  }

  // The status item and its menu, as launch steps 5 and 6 make them.
  void buildStatusMenu() {
    AppDelegateProbe::setupStatusItem(*delegate);
    delegate->buildMenu();
  }

  SettingsView* settingsView() const {
    auto* window = delegate->settingsWindow();
    return window != nullptr ? window->findChild<SettingsView*>() : nullptr;
  }

  int regularPolicies() const {
    int count = 0;
    for (auto policy : workspace.policies) count += policy == platform::Workspace::ActivationPolicy::regular;
    return count;
  }

  // Pictures for a reviewer, under the build folder.
  static void saveScreenshot(QWidget& widget, const QString& name) {
    const QPixmap picture = widget.grab();
    ASSERT_FALSE(picture.isNull());
    ASSERT_TRUE(picture.save(screenshotPath(name), "PNG"));
  }

  std::shared_ptr<WebSocketServer> server;
  std::shared_ptr<HistoryStore> store = std::make_shared<HistoryStore>();
  std::unique_ptr<AppDelegate> delegate;
};
