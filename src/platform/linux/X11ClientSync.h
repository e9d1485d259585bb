#pragma once

#include <X11/Xlib.h>

#include <chrono>

namespace platform::x11 {

// Tells when an X client has read the events sent to it so far. Xlib and xcb clients turn a keycode
// into a keysym when they read the key event, with the keymap as it is then, so a keycode may only be
// bound to another keysym once its client has read the keys typed with the old binding. Called on the
// thread that owns the display connection, whose errors are ignored (X11Connection): the client's windows
// may vanish at any time.
class X11ClientSync {
 public:
  // The window that has the input focus now: the one that receives the keys typed next.
  static Window inputFocus(Display* display);
  // The top-level client window of a focus window (the window or its nearest ancestor that carries
  // WM_PROTOCOLS), or 0 when it belongs to no client window.
  static Window clientOf(Display* display, Window focus);

  // Asks `client` with _NET_WM_PING, which a client answers from its event loop once it has read
  // every event queued before the ping, and waits for the answer at most `timeout`. Only the client
  // that redirects the root window's substructure receives the answers, so this works where no window
  // manager runs; false there too when the client does not take pings, is gone or does not answer in
  // time.
  static bool waitUntilRead(Display* display, Window client, std::chrono::milliseconds timeout);
};

}  // namespace platform::x11
