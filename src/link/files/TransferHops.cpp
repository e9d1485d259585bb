#include "link/files/TransferHops.h"

#include "link/StoreHop.h"
#include "state/HistoryStore.h"

#include <utility>

namespace transferHops {
void addRecord(std::weak_ptr<WebSocketServer> server, FileTransferRecord record) {
  hopToStore(server, [record = std::move(record)](HistoryStore& store) { store.addFileTransfer(record); });
}

void updateRecord(std::weak_ptr<WebSocketServer> server, Uuid id, double progress, bool isCompleted,
                  std::optional<std::filesystem::path> url) {
  hopToStore(server, [id, progress, isCompleted, url = std::move(url)](HistoryStore& store) {
    store.updateFileTransfer(id, progress, isCompleted, url);
  });
}

void failRecord(std::weak_ptr<WebSocketServer> server, Uuid id) {
  hopToStore(server, [id](HistoryStore& store) { store.failFileTransfer(id); });
}

}  // namespace transferHops
