#pragma once

#include "platform/InputEvents.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

namespace x11 {
class X11Connection;
class X11IdleRelease;
class X11Keyboard;
}

// Input through the XTest extension of the X display named by DISPLAY. Each calling thread gets a
// display connection of its own (Xlib connections must not be shared between threads without
// locking every call), opened on its first use and again after a failed open.
class X11InputEvents final : public InputEvents {
 public:
  X11InputEvents();
  ~X11InputEvents() override;

  void keyPress(std::uint16_t virtualKeyCode, std::uint64_t flags) override;
  void typeText(const std::string& utf8) override;
  void mediaKey(std::int32_t nxKeyNumber) override;
  void moveBy(double dx, double dy) override;
  void click(MouseButton button) override;

 private:
  // The calling thread's connection, or null (said on the console) when no display with XTest can be
  // opened.
  x11::X11Connection* connection();
  // Runs `strokes` on the calling thread's keyboard, refreshed and locked, with the spare keycodes kept
  // bound while it types; does nothing without a display.
  void typeWith(const std::function<void(x11::X11Keyboard&)>& strokes);

  std::mutex mutex_;
  std::map<std::thread::id, std::unique_ptr<x11::X11Connection>> connections_;
  // Declared after the connections, so that it stops before they close.
  std::unique_ptr<x11::X11IdleRelease> idleRelease_;
  // The part of the pointer position below a whole pixel, carried from move to move.
  double remainderX_ = 0;
  double remainderY_ = 0;
  std::mutex pointerMutex_;
};

}  // namespace platform
