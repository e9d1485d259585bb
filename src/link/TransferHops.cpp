#include "link/TransferHops.h"

#include "link/WebSocketServer.h"
#include "platform/MainQueue.h"
#include "platform/Services.h"
#include "state/HistoryStore.h"

#include <utility>

namespace transferHops {
namespace {

std::shared_ptr<HistoryStore> storeOf(const std::weak_ptr<WebSocketServer>& server) {
  const auto strong = server.lock();
  return strong ? strong->historyStore.lock() : nullptr;
}

}  // namespace

void addRecord(std::weak_ptr<WebSocketServer> server, FileTransferRecord record) {
  platform::services().mainQueue->async([server = std::move(server), record = std::move(record)] {
    if (const auto store = storeOf(server)) store->addFileTransfer(record);
  });
}

void updateRecord(std::weak_ptr<WebSocketServer> server, Uuid id, double progress, bool isCompleted,
                  std::optional<std::filesystem::path> url) {
  platform::services().mainQueue->async(
      [server = std::move(server), id, progress, isCompleted, url = std::move(url)] {
        if (const auto store = storeOf(server)) store->updateFileTransfer(id, progress, isCompleted, url);
      });
}

}  // namespace transferHops
