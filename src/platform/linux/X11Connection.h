#pragma once

#include "platform/linux/X11Keyboard.h"

#include <X11/Xlib.h>

#include <memory>
#include <mutex>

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
  // Held while the keyboard is used: by the thread that owns the connection, and by the release of its
  // spare keycodes once typing has paused.
  std::mutex& mutex() { return mutex_; }

 private:
  explicit X11Connection(Display* display);
  Display* display_;
  std::unique_ptr<X11Keyboard> keyboard_;
  std::mutex mutex_;
};

}  // namespace platform::x11
