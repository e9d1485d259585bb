#include "platform/linux/LinuxWorkspace.h"

#include <gtest/gtest.h>

namespace {

TEST(LinuxWorkspace, NotificationSettingsCommandFollowsTheDesktop) {
  using Command = std::vector<std::string>;
  const Command gnome{"gnome-control-center", "notifications"};
  const Command kde{"systemsettings", "kcm_notifications"};
  const struct {
    const char* desktop;
    Command command;
  } cases[] = {
      {"GNOME", gnome}, {"ubuntu:GNOME", gnome}, {"gnome", gnome}, {"Unity", gnome},
      {"KDE", kde},     {"kde", kde},            {"XFCE", {}},     {"", {}},
      {"X-Cinnamon", {}},
  };
  for (const auto& [desktop, command] : cases) {
    EXPECT_EQ(platform::LinuxWorkspace::notificationSettingsCommand(desktop), command) << desktop;
  }
}

TEST(LinuxWorkspace, RecordsTheActivationPolicyAndNothingElse) {
  platform::LinuxWorkspace workspace;
  workspace.setActivationPolicy(platform::Workspace::ActivationPolicy::accessory);
  EXPECT_EQ(workspace.activationPolicy(), platform::Workspace::ActivationPolicy::accessory);
  workspace.setActivationPolicy(platform::Workspace::ActivationPolicy::regular);
  EXPECT_EQ(workspace.activationPolicy(), platform::Workspace::ActivationPolicy::regular);
}

TEST(LinuxWorkspace, UnknownDesktopOpensNoSettings) {
  ::setenv("XDG_CURRENT_DESKTOP", "NoSuchDesktop", 1);
  platform::LinuxWorkspace workspace;
  EXPECT_FALSE(workspace.openNotificationSettings());
}

}  // namespace
