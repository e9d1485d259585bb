#pragma once

#include "platform/Accessibility.h"

#include <QDBusConnection>

#include <atomic>
#include <functional>

namespace platform {

// Trusted on a Wayland session when the desktop's RemoteDesktop portal answers with keyboard and
// pointer devices and the user has not declined remote control in this run. The portal asks the user
// when the first input comes, not here, so the check with a prompt is the same check.
class PortalAccessibility final : public Accessibility {
 public:
  PortalAccessibility(QDBusConnection bus, std::function<bool()> declined);
  bool isTrusted() const override;
  bool isTrustedWithPrompt() override { return isTrusted(); }

 private:
  bool portalAnswers() const;

  QDBusConnection bus_;
  std::function<bool()> declined_;
  mutable std::atomic<bool> answered_ = false;  // once it has, the portal stays for the session
};

}  // namespace platform
