#include "link/StoreHop.h"

#include "link/WebSocketServer.h"
#include "platform/MainQueue.h"
#include "platform/Services.h"
#include "state/HistoryStore.h"

void hopToStore(const std::weak_ptr<WebSocketServer>& server, std::function<void(HistoryStore&)> write) {
  platform::services().mainQueue->async([server, write = std::move(write)] {
    const auto alive = server.lock();
    if (!alive) return;
    if (const auto store = alive->historyStore.lock()) write(*store);
  });
}
