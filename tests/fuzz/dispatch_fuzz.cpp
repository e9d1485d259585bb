// Feeds arbitrary bytes to the inbound dispatcher as one complete phone message, then runs every hop it
// handed to the main queue. Each input starts from fresh fakes, a fresh server and store, and an empty
// table of recent notification bodies, so that nothing accumulates from one input to the next.
#include "link/notifications/NotificationManager.h"
#include "platform/Log.h"
#include "state/HistoryStore.h"
#include "support/FakeServices.h"
#include "support/WebSocketServerProbe.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The dispatcher logs every parse failure; millions of lines would only slow the run down.
  platform::setLogSink([](std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FakeServices services;
  NotificationManager::resetRecentBodies();
  const auto store = std::make_shared<HistoryStore>();
  const auto server = WebSocketServerProbe::make();
  server->historyStore = store;
  WebSocketServerProbe::handle(*server, std::string_view(reinterpret_cast<const char*>(data), size));
  services.mainQueue.drain();
  return 0;
}
