#pragma once

#include <filesystem>

// Points HOME and the XDG folders at a fresh temporary folder for the whole test process, so that
// no test reads or writes the user's settings, Downloads or autostart files.
class TemporaryHome {
 public:
  TemporaryHome();
  ~TemporaryHome();
  const std::filesystem::path& path() const { return path_; }
  static const std::filesystem::path& current();

 private:
  std::filesystem::path path_;
};
