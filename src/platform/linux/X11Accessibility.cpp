#include "platform/linux/X11Accessibility.h"

#include "platform/linux/X11Threads.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace platform {

X11Accessibility::~X11Accessibility() {
  if (display_ != nullptr) XCloseDisplay(static_cast<Display*>(display_));
}

bool X11Accessibility::isTrusted() const { return displayHasXTest(); }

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
