#include "platform/linux/X11Connection.h"

#include "platform/linux/X11Threads.h"

#include <X11/extensions/XTest.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace platform::x11 {

namespace {

// Xlib's error handler is one for the whole process. Ours passes on the errors of other connections
// (Qt's, which has its own handler) and drops those of ours: a request on a window that another client
// has just destroyed must not end the process.
std::mutex handlerMutex;
std::vector<Display*> ourDisplays;
XErrorHandler previousHandler = nullptr;

int handleError(Display* display, XErrorEvent* error) {
  XErrorHandler next = nullptr;
  {
    std::lock_guard lock(handlerMutex);
    if (std::find(ourDisplays.begin(), ourDisplays.end(), display) != ourDisplays.end()) return 0;
    next = previousHandler;
  }
  return next != nullptr ? next(display, error) : 0;
}

void ignoreErrorsOf(Display* display) {
  std::lock_guard lock(handlerMutex);
  static const bool installed = [] {
    previousHandler = XSetErrorHandler(&handleError);
    return true;
  }();
  (void)installed;
  ourDisplays.push_back(display);
}

void stopIgnoringErrorsOf(Display* display) {
  std::lock_guard lock(handlerMutex);
  ourDisplays.erase(std::remove(ourDisplays.begin(), ourDisplays.end(), display), ourDisplays.end());
}

}  // namespace

std::unique_ptr<X11Connection> X11Connection::open() {
  initX11Threads();
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return nullptr;
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) {
    XCloseDisplay(display);
    return nullptr;
  }
  ignoreErrorsOf(display);
  // Our fake input must not be held up by another client's server grab.
  XTestGrabControl(display, True);
  return std::unique_ptr<X11Connection>(new X11Connection(display));
}

X11Connection::X11Connection(Display* display)
    : display_(display), keyboard_(std::make_unique<X11Keyboard>(display)) {}

X11Connection::~X11Connection() {
  keyboard_.reset();  // restores the spare keycodes while the display is still open
  XCloseDisplay(display_);
  stopIgnoringErrorsOf(display_);
}

}  // namespace platform::x11
