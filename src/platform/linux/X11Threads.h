#pragma once

namespace platform {

// Makes Xlib safe for several threads. Call it first thing in main(), before anything opens a
// display (Qt included): Xlib ignores it after its first connection. Safe to call more than once.
void initX11Threads();

}  // namespace platform
