#pragma once

#include "AppDelegateProbe.h"

#include "link/WebSocketServer.h"
#include "platform/Services.h"
#include "platform/Workspace.h"
#include "platform/linux/QtMainQueue.h"
#include "state/HistoryStore.h"
#include "support/FakeDefaults.h"
#include "support/FakePlatform.h"
#include "support/WebSocketServerProbe.h"
#include "window/SettingsView.h"

#include <QDir>
#include <QMainWindow>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Records what the delegate asks of the desktop.
class FakeWorkspace final : public platform::Workspace {
 public:
  bool openUrl(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  void revealFile(const std::filesystem::path& file) override { revealed.push_back(file); }
  bool openNotificationSettings() override {
    ++notificationSettingsOpened;
    return true;
  }
  void setActivationPolicy(ActivationPolicy policy) override { policies.push_back(policy); }
  ActivationPolicy activationPolicy() const override {
    return policies.empty() ? ActivationPolicy::regular : policies.back();
  }

  std::vector<std::string> opened;
  std::vector<std::filesystem::path> revealed;
  int notificationSettingsOpened = 0;
  std::vector<ActivationPolicy> policies;
};

// A delegate of its own per test, on the real Qt main queue, with fakes for the rest of the desktop.
class TrayFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& services = platform::services();
    services.mainQueue = &mainQueue;
    services.defaults = &defaults;
    services.hostInfo = &hostInfo;
    services.pasteboard = &pasteboard;
    services.notifications = &notifications;
    services.accessibility = &accessibility;
    services.workspace = &workspace;
    server = WebSocketServerProbe::make();
    delegate = std::make_unique<AppDelegate>(*server, store);
  }

  void TearDown() override {
    delegate.reset();
    platform::services() = platform::Services{};
  }

  // The status item and its menu, as launch steps 5 and 6 make them.
  void buildStatusMenu() {
    AppDelegateProbe::setupStatusItem(*delegate);
    delegate->buildMenu();
  }

  SettingsView* settingsView() const {
    auto* window = delegate->settingsWindow();
    return window != nullptr ? qobject_cast<SettingsView*>(window->centralWidget()) : nullptr;
  }

  int regularPolicies() const {
    int count = 0;
    for (auto policy : workspace.policies) count += policy == platform::Workspace::ActivationPolicy::regular;
    return count;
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
  FakePasteboard pasteboard;
  FakeUserNotifications notifications;
  FakeAccessibility accessibility;
  FakeWorkspace workspace;
  std::shared_ptr<WebSocketServer> server;
  std::shared_ptr<HistoryStore> store = std::make_shared<HistoryStore>();
  std::unique_ptr<AppDelegate> delegate;
};
