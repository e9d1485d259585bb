#pragma once

#include <string>
#include <vector>

namespace platform {

// One input from the phone as the RemoteDesktop portal takes it: the Notify calls that make it, in
// order, and the device they need. Delivered whole or reported once as undelivered.
struct PortalInput {
  enum class Device { keyboard = 1, pointer = 2 };  // the portal's device type bits

  struct Step {
    enum class Kind { keysym, pointerMotion, pointerButton };
    Kind kind = Kind::keysym;
    int code = 0;          // the keysym, or the evdev button code
    unsigned state = 0;    // 1 pressed, 0 released
    double dx = 0, dy = 0;  // pointer motion in logical pixels
  };

  Device device = Device::keyboard;
  std::vector<Step> steps;
  // Sent again because the session it was sent on closed before taking any of it.
  bool resent = false;

  void key(unsigned long keysym, bool pressed) {
    steps.push_back(Step{Step::Kind::keysym, static_cast<int>(keysym), pressed ? 1u : 0u, 0, 0});
  }
};

}  // namespace platform
