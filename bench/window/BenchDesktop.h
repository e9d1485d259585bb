#pragma once

#include "support/ChildProcess.h"

#include <filesystem>
#include <string>

// The desktop one tessaro process runs in, started fresh for it: its own Xvfb display, openbox on it,
// a private session bus and a notification server on that bus (this bench's own program in its
// --notification-server role, which draws nothing on the screen being measured).
class BenchDesktop {
 public:
  BenchDesktop(const std::filesystem::path& folder, const std::string& self);
  ~BenchDesktop();
  BenchDesktop(const BenchDesktop&) = delete;
  BenchDesktop& operator=(const BenchDesktop&) = delete;

  const child::Environment& env() const { return env_; }
  const std::string& display() const { return env_.at("DISPLAY"); }

 private:
  child::Environment env_;
  pid_t xvfb_ = -1, bus_ = -1, notifications_ = -1, windowManager_ = -1;
};
