#pragma once

#include "platform/linux/X11Keyboard.h"

#include <X11/Xlib.h>

#include <memory>

namespace platform::x11 {

// One display connection with the XTest extension, and its keyboard state.
class X11Connection {
 public:
  // Null when the display cannot be opened or lacks XTest.
  static std::unique_ptr<X11Connection> open();
  ~X11Connection();
  X11Connection(const X11Connection&) = delete;
  X11Connection& operator=(const X11Connection&) = delete;

  Display* display() const { return display_; }
  X11Keyboard& keyboard() { return *keyboard_; }

 private:
  explicit X11Connection(Display* display);
  Display* display_;
  std::unique_ptr<X11Keyboard> keyboard_;
};

}  // namespace platform::x11
