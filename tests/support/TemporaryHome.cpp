#include "support/TemporaryHome.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {
std::filesystem::path currentHome;
}

TemporaryHome::TemporaryHome() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tessaro-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  const auto set = [](const char* name, const std::filesystem::path& value) {
    std::filesystem::create_directories(value);
    ::setenv(name, value.c_str(), 1);
  };
  set("HOME", path_);
  set("XDG_CONFIG_HOME", path_ / ".config");
  set("XDG_DATA_HOME", path_ / ".local/share");
  set("XDG_CACHE_HOME", path_ / ".cache");
  set("XDG_STATE_HOME", path_ / ".local/state");
  std::filesystem::create_directories(path_ / "Downloads");
  currentHome = path_;
}

TemporaryHome::~TemporaryHome() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
  currentHome.clear();
}

const std::filesystem::path& TemporaryHome::current() { return currentHome; }
