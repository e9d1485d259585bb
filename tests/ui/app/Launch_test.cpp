#include "TrayFixture.h"

#include <QSystemTrayIcon>

namespace {

class Launch : public TrayFixture {
 protected:
  // Records the commands other than the two history requests of the main window, which opens at launch
  // on a display without a tray host.
  void recordCommands(std::vector<std::string>& sent) {
    WebSocketServerProbe::observeCommands(*server, [&sent](const std::string& text) {
      if (text.find("\"get_sms_history\"") == std::string::npos &&
          text.find("\"get_call_history\"") == std::string::npos) {
        sent.push_back(text);
      }
    });
  }
};

TEST_F(Launch, RunsEveryStepAndLeavesAnAccessoryWithItsMenuAndServer) {
  defaults.setInteger("port", LoopbackServer::freePort());
  defaults.setInteger("selectedSettingsTab", 3);
  std::vector<std::string> sent;
  recordCommands(sent);

  delegate->applicationDidFinishLaunching();

  // 1: answers to our notifications reach the delegate.
  notifications.respond({"key1", "REPLY_ACTION", std::string("ok")});
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(sent[0].find("\"reply\""), std::string::npos);
  // 3, 4: the reply category and one Accessibility prompt.
  ASSERT_EQ(notifications.categories().size(), 1u);
  EXPECT_EQ(accessibility.prompts.load(), 1);
  // 5, 6: the status item with its menu, retitled by the server it started (7, 8).
  ASSERT_NE(delegate->statusItem(), nullptr);
  ASSERT_NE(delegate->menu(), nullptr);
  EXPECT_EQ(delegate->statusItem()->contextMenu(), delegate->menu());
  EXPECT_EQ(server->historyStore.lock(), store);
  const QString listening = QStringLiteral("Server: listening on :%1").arg(*defaults.integer("port"));
  EXPECT_TRUE(processEventsUntil([&] { return delegate->menu()->actions()[2]->text() == listening; }));
  // 13: an accessory; with no tray host on this display, the window then opens at the stored tab.
  ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
  ASSERT_GE(workspace.policies.size(), 2u);
  EXPECT_EQ(workspace.policies[workspace.policies.size() - 2], platform::Workspace::ActivationPolicy::accessory);
  EXPECT_EQ(workspace.policies.back(), platform::Workspace::ActivationPolicy::regular);
  ASSERT_NE(delegate->settingsWindow(), nullptr);
  EXPECT_TRUE(delegate->settingsWindow()->isVisible());
  EXPECT_EQ(settingsView()->shownTab(), SettingsView::info);
  EXPECT_FALSE(delegate->applicationShouldTerminateAfterLastWindowClosed());
}

TEST_F(Launch, ResponsesOtherThanTypedRepliesSendNothing) {
  defaults.setInteger("port", LoopbackServer::freePort());
  std::vector<std::string> sent;
  recordCommands(sent);
  delegate->applicationDidFinishLaunching();
  notifications.respond({"key1", "REPLY_ACTION", std::nullopt});     // no text
  notifications.respond({"key1", "default", std::nullopt});          // a click
  notifications.respond({"key1", "OTHER_ACTION", std::string("x")});  // another action
  EXPECT_TRUE(sent.empty());
  notifications.respond({"key1", "REPLY_ACTION", std::string("")});  // empty text goes as it is
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(sent[0].find(R"("message":"")"), std::string::npos) << sent[0];
}

TEST_F(Launch, ApprovalAnswersTakeTheirOwnRouteBeforeReplies) {
  defaults.setInteger("port", LoopbackServer::freePort());
  std::vector<std::string> sent;
  std::vector<std::string> routed;
  recordCommands(sent);
  delegate->setApprovalResponseRoute([&](const platform::NotificationResponse& response) {
    if (response.requestIdentifier.rfind("approval:", 0) != 0) return false;
    routed.push_back(response.actionIdentifier);
    return true;
  });
  delegate->applicationDidFinishLaunching();
  notifications.respond({"approval:127.0.0.2", "allow", std::nullopt});
  notifications.respond({"approval:127.0.0.3", "REPLY_ACTION", std::string("taken by the route")});
  notifications.respond({"phone-key", "REPLY_ACTION", std::string("a reply")});
  EXPECT_EQ(routed, (std::vector<std::string>{"allow", "REPLY_ACTION"}));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(sent[0].find("a reply"), std::string::npos);
}

}  // namespace
