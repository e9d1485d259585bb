#include "platform/linux/X11Accessibility.h"

#include "platform/linux/X11Threads.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdlib>
#include <string_view>

namespace platform {

X11Accessibility::~X11Accessibility() {
  if (display_ != nullptr) XCloseDisplay(static_cast<Display*>(display_));
}

bool X11Accessibility::isTrusted() const {
  const char* session = std::getenv("XDG_SESSION_TYPE");
  if (session != nullptr && std::string_view(session) == "wayland") return false;
  return displayHasXTest();
}

bool X11Accessibility::displayHasXTest() const {
  std::call_once(opened_, [this] {
    initX11Threads();
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    hasXTest_ = XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor);
    display_ = display;
  });
  return hasXTest_;
}

}  // namespace platform
