#pragma once

#include <filesystem>
#include <string>

namespace platform {

// The desktop around the application: opening things in other programs, and whether the application
// shows itself as a regular application or as a background agent. Main thread.
class Workspace {
 public:
  // A regular application has a task-bar entry and a menu bar; an accessory lives in its status item.
  enum class ActivationPolicy { regular, accessory };

  virtual ~Workspace() = default;

  // Opens a URL in the user's preferred program; false when nothing could open it.
  virtual bool openUrl(const std::string& url) = 0;
  // Shows the file selected in the file manager, or at least opens its folder.
  virtual void revealFile(const std::filesystem::path& file) = 0;
  // Opens the desktop's notification settings; false when this desktop has none we know of.
  virtual bool openNotificationSettings() = 0;

  // Linux desktops have no per-application Dock-icon policy: implementations may only record it.
  virtual void setActivationPolicy(ActivationPolicy policy) = 0;
  virtual ActivationPolicy activationPolicy() const = 0;
};

}  // namespace platform
