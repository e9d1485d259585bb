#include "platform/linux/X11Connection.h"

#include "platform/linux/X11Threads.h"

#include <X11/extensions/XTest.h>

namespace platform::x11 {

std::unique_ptr<X11Connection> X11Connection::open() {
  initX11Threads();
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return nullptr;
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) {
    XCloseDisplay(display);
    return nullptr;
  }
  // Our fake input must not be held up by another client's server grab.
  XTestGrabControl(display, True);
  return std::unique_ptr<X11Connection>(new X11Connection(display));
}

X11Connection::X11Connection(Display* display)
    : display_(display), keyboard_(std::make_unique<X11Keyboard>(display)) {}

X11Connection::~X11Connection() {
  keyboard_.reset();  // restores the spare keycodes while the display is still open
  XCloseDisplay(display_);
}

}  // namespace platform::x11
