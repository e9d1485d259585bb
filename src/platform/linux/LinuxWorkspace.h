#pragma once

#include "platform/Workspace.h"

#include <string>
#include <vector>

namespace platform {

// QDesktopServices for URLs, the freedesktop FileManager1 interface for revealing files, and the
// desktop's own settings program for the notification settings.
class LinuxWorkspace final : public Workspace {
 public:
  bool openUrl(const std::string& url) override;
  void revealFile(const std::filesystem::path& file) override;
  bool openNotificationSettings() override;
  void setActivationPolicy(ActivationPolicy policy) override;
  ActivationPolicy activationPolicy() const override;

  // The argument vector that opens the notification settings on the desktop named by
  // XDG_CURRENT_DESKTOP (a colon-separated list); empty when the desktop is not one we know.
  static std::vector<std::string> notificationSettingsCommand(const std::string& currentDesktop);

 private:
  ActivationPolicy policy_ = ActivationPolicy::regular;
};

}  // namespace platform
