#include "support/FakeMainQueue.h"

#include <thread>

void FakeMainQueue::async(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
  }
  ready_.notify_all();
}

void FakeMainQueue::asyncAfter(std::chrono::milliseconds delay, std::function<void()> work) {
  std::lock_guard lock(mutex_);
  delayed_.emplace_back(delay, std::move(work));
}

std::size_t FakeMainQueue::drain() {
  std::size_t ran = 0;
  for (;;) {
    std::function<void()> work;
    {
      std::lock_guard lock(mutex_);
      if (queue_.empty()) return ran;
      work = std::move(queue_.front());
      queue_.pop_front();
    }
    work();
    ++ran;
  }
}

std::size_t FakeMainQueue::drainWhenReady(std::chrono::milliseconds timeout) {
  {
    std::unique_lock lock(mutex_);
    ready_.wait_for(lock, timeout, [this] { return !queue_.empty(); });
  }
  return drain();
}

bool FakeMainQueue::drainUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    drain();
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::unique_lock lock(mutex_);
    ready_.wait_for(lock, std::chrono::milliseconds(10), [this] { return !queue_.empty(); });
  }
}

std::vector<std::chrono::milliseconds> FakeMainQueue::delays() const {
  std::lock_guard lock(mutex_);
  std::vector<std::chrono::milliseconds> result;
  for (const auto& entry : delayed_) result.push_back(entry.first);
  return result;
}

void FakeMainQueue::runDelayed() {
  std::vector<std::pair<std::chrono::milliseconds, std::function<void()>>> due;
  {
    std::lock_guard lock(mutex_);
    due.swap(delayed_);
  }
  for (auto& entry : due) async(std::move(entry.second));
}
