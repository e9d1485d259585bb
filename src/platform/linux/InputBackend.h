#pragma once

#include "platform/Accessibility.h"
#include "platform/InputEvents.h"

#include <memory>

namespace platform {

// The input synthesis of this session and the trust check that goes with it.
struct InputBackend {
  std::unique_ptr<Accessibility> accessibility;
  std::unique_ptr<InputEvents> inputEvents;

  // The RemoteDesktop portal on a Wayland session (XDG_SESSION_TYPE=wayland, or Qt on its Wayland
  // platform), where XTest would reach only the X clients; XTest everywhere else. Call once the
  // application object exists.
  static InputBackend forThisSession();
};

}  // namespace platform
