#pragma once

#include <chrono>
#include <functional>

namespace platform {

// The main thread's queue. The core hands work to it from any thread and never waits for it.
// Work runs on the main thread in the order it was handed over; `asyncAfter` runs it once the
// delay has passed. A hop must carry copies of its values, never references to server state.
class MainQueue {
 public:
  virtual ~MainQueue() = default;
  virtual void async(std::function<void()> work) = 0;
  virtual void asyncAfter(std::chrono::milliseconds delay, std::function<void()> work) = 0;
};

}  // namespace platform
