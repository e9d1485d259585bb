#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace platform::x11 {

class X11Connection;

// Gives the spare keycodes of a connection back to NoSymbol once its typing has paused for `idle`.
// Not at once: a client may read its keys a while after we typed them, and must still find their
// binding then. Safe from any thread; the connections outlive this object.
class X11IdleRelease {
 public:
  explicit X11IdleRelease(std::chrono::milliseconds idle);
  ~X11IdleRelease();
  X11IdleRelease(const X11IdleRelease&) = delete;
  X11IdleRelease& operator=(const X11IdleRelease&) = delete;

  // Called before each run of typing on the connection, before its lock is taken: nothing is given
  // back while it types.
  void typing(X11Connection& connection);
  // Called after each run of typing on the connection, with its lock no longer held.
  void typed(X11Connection& connection);

 private:
  void run();

  const std::chrono::milliseconds idle_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::map<X11Connection*, std::chrono::steady_clock::time_point> due_;
  std::thread thread_;
};

}  // namespace platform::x11
