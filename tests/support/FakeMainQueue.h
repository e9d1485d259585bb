#pragma once

#include "platform/MainQueue.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

// A main queue that the test drains itself. Delayed work is recorded with its delay and runs only when
// the test asks (runDelayed), never by the wall clock. Safe to feed from any thread.
class FakeMainQueue final : public platform::MainQueue {
 public:
  void async(std::function<void()> work) override;
  void asyncAfter(std::chrono::milliseconds delay, std::function<void()> work) override;

  // Runs queued work, including work queued while draining, until the queue is empty.
  std::size_t drain();
  // Waits (up to `timeout`) until some work is queued, then drains. Returns how many ran.
  std::size_t drainWhenReady(std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // Drains repeatedly until `done()` holds or the timeout passes; returns done().
  bool drainUntil(const std::function<bool()>& done,
                  std::chrono::milliseconds timeout = std::chrono::seconds(10));

  std::vector<std::chrono::milliseconds> delays() const;
  // Moves every delayed work item to the queue (in the order scheduled).
  void runDelayed();

 private:
  mutable std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> queue_;
  std::vector<std::pair<std::chrono::milliseconds, std::function<void()>>> delayed_;
};
