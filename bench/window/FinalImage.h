#pragma once

#include "ScreenRegion.h"

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>

// How long the screen took to show an action's result, read off the pixels: from the trigger (the
// phone's last byte sent, or the XTest event) to the first capture of the image asked for.
struct ScreenLatency {
  double ms = 0;
  bool reached = false;  // false: the limit passed first, `ms` is the time waited
};

namespace final_image {

using Clock = std::chrono::steady_clock;

// The final image: the one that then stays. Polls `region` until its image has not changed for a
// while and the tessaro process `pid` has used no CPU meanwhile (so that nothing is left to paint);
// gives the time to the first capture of that last image. An image equal to `before` (captured before
// the trigger) is never final: the action changed nothing visible, and the wait ends at `limit`.
ScreenLatency settle(ScreenRegion& region, pid_t pid, Clock::time_point since, const std::string& before,
                     std::chrono::milliseconds limit);

// The first capture for which `reached` holds, polled as fast as the display answers.
ScreenLatency until(const std::function<bool()>& reached, Clock::time_point since, std::chrono::milliseconds limit);

// Waits (bounded) until the process has used no CPU for a while, so that a measurement starts from a
// window at rest.
void waitIdle(pid_t pid, std::chrono::milliseconds limit);

}  // namespace final_image
