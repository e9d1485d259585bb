#include "XTestKeyboard.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {
Display* asDisplay(void* display) { return static_cast<Display*>(display); }
}  // namespace

XTestKeyboard::XTestKeyboard() {
  Display* display = XOpenDisplay(nullptr);
  int event = 0;
  int error = 0;
  int major = 0;
  int minor = 0;
  if (display != nullptr && XTestQueryExtension(display, &event, &error, &major, &minor) == False) {
    XCloseDisplay(display);
    display = nullptr;
  }
  display_ = display;
}

XTestKeyboard::~XTestKeyboard() {
  if (display_ != nullptr) XCloseDisplay(asDisplay(display_));
}

bool XTestKeyboard::type(const std::vector<std::string>& modifiers, const std::string& key) {
  Display* display = asDisplay(display_);
  if (display == nullptr) return false;
  auto code = [&](const std::string& name) -> KeyCode {
    const KeySym symbol = XStringToKeysym(name.c_str());
    return symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
  };
  std::vector<KeyCode> held;
  for (const auto& name : modifiers) held.push_back(code(name));
  const KeyCode pressed = code(key);
  for (KeyCode each : held) {
    if (each == 0) return false;
  }
  if (pressed == 0) return false;
  for (KeyCode each : held) XTestFakeKeyEvent(display, each, True, CurrentTime);
  XTestFakeKeyEvent(display, pressed, True, CurrentTime);
  XTestFakeKeyEvent(display, pressed, False, CurrentTime);
  for (auto each = held.rbegin(); each != held.rend(); ++each) XTestFakeKeyEvent(display, *each, False, CurrentTime);
  XSync(display, False);
  return true;
}
