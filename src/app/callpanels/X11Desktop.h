#pragma once

#include <QRect>

#include <optional>

// What the call panels ask of the X server, over the application's own connection. Every call answers
// conservatively when the application does not run on X11 (no compositor, no focused window).
class X11Desktop {
 public:
  // Whether a compositing manager owns the selection _NET_WM_CM_S<n> of the default screen, so that
  // translucent windows blend with what lies behind them.
  static bool compositorRunning();

  // The window that holds the keyboard focus now, of any application, in device pixels of the root
  // window; absent when the focus is on nothing, the pointer root or the root itself.
  static std::optional<QRect> focusedWindowGeometry();
};
