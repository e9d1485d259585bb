#pragma once

#include "BenchDesktop.h"

#include <cstdint>
#include <filesystem>
#include <string>

// One fresh tessaro process as a user starts it: a private HOME whose settings name a free port,
// approve the phone at 127.0.0.1 and open the main window at the tab given.
class TessaroInstance {
 public:
  TessaroInstance(const std::string& binary, const BenchDesktop& desktop, const std::filesystem::path& home, int tab);
  ~TessaroInstance();
  TessaroInstance(const TessaroInstance&) = delete;
  TessaroInstance& operator=(const TessaroInstance&) = delete;

  pid_t pid() const { return pid_; }
  std::uint16_t port() const { return port_; }
  bool running() const { return child::isRunning(pid_); }

 private:
  pid_t pid_ = -1;
  std::uint16_t port_ = 0;
};
