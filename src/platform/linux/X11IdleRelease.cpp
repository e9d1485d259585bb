#include "platform/linux/X11IdleRelease.h"

#include "platform/linux/X11Connection.h"

namespace platform::x11 {

X11IdleRelease::X11IdleRelease(std::chrono::milliseconds idle) : idle_(idle), thread_([this] { run(); }) {}

X11IdleRelease::~X11IdleRelease() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void X11IdleRelease::typing(X11Connection& connection) {
  std::lock_guard lock(mutex_);
  due_.erase(&connection);
}

void X11IdleRelease::typed(X11Connection& connection) {
  {
    std::lock_guard lock(mutex_);
    due_[&connection] = std::chrono::steady_clock::now() + idle_;
  }
  wake_.notify_all();
}

void X11IdleRelease::run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (due_.empty()) {
      wake_.wait(lock);
      continue;
    }
    auto next = due_.begin();
    for (auto it = due_.begin(); it != due_.end(); ++it) {
      if (it->second < next->second) next = it;
    }
    if (std::chrono::steady_clock::now() < next->second) {
      wake_.wait_until(lock, next->second);
      continue;
    }
    X11Connection* connection = next->first;
    const auto stamp = next->second;
    lock.unlock();
    {
      std::lock_guard typing(connection->mutex());
      std::lock_guard again(mutex_);
      // Typing that began in the meantime has put the release off.
      auto entry = due_.find(connection);
      if (entry != due_.end() && entry->second == stamp) {
        due_.erase(entry);
        connection->keyboard().releaseSpares();
      }
    }
    lock.lock();
  }
}

}  // namespace platform::x11
