#include "BenchDesktop.h"

#include "support/BenchProgram.h"

#include <sys/stat.h>

#include <cstdlib>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

BenchDesktop::BenchDesktop(const fs::path& folder, const std::string& self) {
  env_["PATH"] = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
  env_["LANG"] = "C.UTF-8";
  env_["XDG_RUNTIME_DIR"] = (folder / "runtime").string();
  fs::create_directories(folder / "runtime");
  ::chmod((folder / "runtime").c_str(), 0700);

  std::string number;
  xvfb_ = child::spawnReadingLine({"/usr/bin/Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x800x24"},
                                  env_, number, 10s);
  if (number.empty()) child::fail("Xvfb gave no display number");
  env_["DISPLAY"] = ":" + number;

  std::string address;
  bus_ = child::spawnReadingLine({"/usr/bin/dbus-daemon", "--session", "--nofork", "--print-address=1"}, env_, address, 10s);
  if (address.empty()) child::fail("dbus-daemon gave no address");
  env_["DBUS_SESSION_BUS_ADDRESS"] = address;

  child::Environment serverEnv = env_;
  serverEnv["QT_QPA_PLATFORM"] = "offscreen";
  std::string ready;
  notifications_ = child::spawnReadingLine({self, bench_program::notificationServerOption}, serverEnv, ready, 10s);
  if (ready != "ready") child::fail("the notification server did not start");

  // openbox with its stock configuration, not the user's.
  child::Environment wmEnv = env_;
  wmEnv["HOME"] = env_.at("XDG_RUNTIME_DIR");
  windowManager_ = child::spawn({"/usr/bin/openbox"}, wmEnv);
}

BenchDesktop::~BenchDesktop() {
  child::stop(windowManager_);
  child::stop(notifications_);
  child::stop(bus_);
  child::stop(xvfb_);
}
