#pragma once

#include <chrono>

namespace platform {

// Wall-clock time, behind a seam so that tests can set it. Safe from any thread.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::chrono::system_clock::time_point now() const = 0;
};

double secondsSince1970(std::chrono::system_clock::time_point time);

}  // namespace platform
