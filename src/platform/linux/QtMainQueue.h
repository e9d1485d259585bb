#pragma once

#include "platform/MainQueue.h"

namespace platform {

// Posts to the Qt GUI thread's event loop; the application object must exist.
class QtMainQueue final : public MainQueue {
 public:
  void async(std::function<void()> work) override;
  void asyncAfter(std::chrono::milliseconds delay, std::function<void()> work) override;
};

}  // namespace platform
