#include "BenchScreen.h"

#include "support/ChildProcess.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <thread>

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

BenchScreen::BenchScreen(const std::string& display) {
  for (int attempt = 0; attempt < 200 && display_ == nullptr; ++attempt) {
    display_ = XOpenDisplay(display.c_str());
    if (display_ == nullptr) std::this_thread::sleep_for(10ms);
  }
  if (display_ == nullptr) child::fail("cannot open display " + display);
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) child::fail("the display has no XTEST");
  root_ = DefaultRootWindow(display_);
}

BenchScreen::~BenchScreen() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

bool BenchScreen::waitForWindowManager(std::chrono::milliseconds timeout) {
  const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
  const auto deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(display_, root_, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                                          &remaining, &data) == Success &&
                       count == 1;
    if (data != nullptr) XFree(data);
    if (found) return true;
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

std::optional<unsigned long> BenchScreen::findViewable(unsigned long window, const std::string& title) {
  char* name = nullptr;
  if (XFetchName(display_, window, &name) != 0 && name != nullptr) {
    const bool same = title == name;
    XFree(name);
    XWindowAttributes attributes;
    if (same && XGetWindowAttributes(display_, window, &attributes) != 0 && attributes.map_state == IsViewable) {
      return window;
    }
  }
  Window rootReturn = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display_, window, &rootReturn, &parent, &children, &count) == 0) return std::nullopt;
  std::optional<unsigned long> found;
  for (unsigned int i = 0; i < count && !found; ++i) found = findViewable(children[i], title);
  if (children != nullptr) XFree(children);
  return found;
}

bool BenchScreen::findWindow(const std::string& title, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    if (const auto window = findViewable(root_, title)) {
      Window child = 0;
      if (XTranslateCoordinates(display_, *window, root_, 0, 0, &originX_, &originY_, &child) != 0) return true;
    }
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

void BenchScreen::sync() { XSync(display_, False); }

void BenchScreen::pointAt(int x, int y) {
  XTestFakeMotionEvent(display_, -1, originX_ + x, originY_ + y, CurrentTime);
  sync();
  std::this_thread::sleep_for(100ms);
}

BenchScreen::Click BenchScreen::click() {
  Click click;
  click.press = Clock::now();
  XTestFakeButtonEvent(display_, 1, True, CurrentTime);
  sync();
  std::this_thread::sleep_for(10ms);
  click.release = Clock::now();
  XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  parkPointer();
  return click;
}

void BenchScreen::key(unsigned long keysym) {
  const KeyCode code = XKeysymToKeycode(display_, keysym);
  if (code == 0) child::fail("no key for keysym " + std::to_string(keysym));
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  sync();
}

void BenchScreen::parkPointer() {
  XTestFakeMotionEvent(display_, -1, 1, 1, CurrentTime);
  sync();
}
