#include "link/WebSocketServer.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/SystemClock.h"
#include "platform/linux/LinuxHostInfo.h"
#include "platform/linux/QLocaleFormats.h"
#include "platform/linux/QSettingsDefaults.h"
#include "platform/linux/QtMainQueue.h"
#include "state/HistoryStore.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

bool hasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  std::setvbuf(stderr, nullptr, _IONBF, 0);

  std::unique_ptr<QCoreApplication> application;
  if (hasDisplay()) {
    application = std::make_unique<QApplication>(argc, argv);
  } else {
    application = std::make_unique<QCoreApplication>(argc, argv);
    platform::log("[Tessaro] No display found: running headless, with the phone link only");
  }

  static platform::QtMainQueue mainQueue;
  static platform::QSettingsDefaults defaults;
  static platform::LinuxHostInfo hostInfo;
  static platform::QLocaleFormats formats;
  static platform::SystemClock clock;
  auto& services = platform::services();
  services.mainQueue = &mainQueue;
  services.defaults = &defaults;
  services.hostInfo = &hostInfo;
  services.formats = &formats;
  services.clock = &clock;

  static const auto store = std::make_shared<HistoryStore>();
  auto& server = WebSocketServer::shared();
  server.onStatusChange = [](const std::string& status) { platform::log("Server: " + status); };
  server.historyStore = store;
  server.start();
  return application->exec();
}
