#include "platform/linux/X11Threads.h"

#include <X11/Xlib.h>

namespace platform {

void initX11Threads() {
  static const bool initialised = XInitThreads() != 0;
  (void)initialised;
}

}  // namespace platform
