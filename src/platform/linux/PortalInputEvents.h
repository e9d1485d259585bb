#pragma once

#include "platform/InputEvents.h"
#include "platform/linux/PortalInput.h"

#include <QDBusConnection>
#include <QThread>

namespace platform {

class RemoteDesktopSession;

// Input through the desktop's RemoteDesktop portal, for Wayland sessions where XTest reaches only X
// clients. Calls return at once: the input goes to the session's thread, in the order of the calls,
// and is sent to the portal there once the user has allowed remote control.
class PortalInputEvents final : public InputEvents {
 public:
  explicit PortalInputEvents(QDBusConnection bus = QDBusConnection::sessionBus());
  ~PortalInputEvents() override;

  void keyPress(std::uint16_t virtualKeyCode, std::uint64_t flags) override;
  void typeText(const std::string& utf8) override;
  void mediaKey(std::int32_t nxKeyNumber) override;
  void moveBy(double dx, double dy) override;
  void click(MouseButton button) override;

  // Whether the user declined remote control in this run. Safe from any thread.
  bool declined() const;

 private:
  void deliver(PortalInput input);

  QThread thread_;
  RemoteDesktopSession* session_;
};

}  // namespace platform
