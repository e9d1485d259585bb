#include "state/HistoryStore.h"

#include <algorithm>

namespace {

template <typename Change>
void changeTransfer(Published<std::vector<FileTransferRecord>>& transfers, const Uuid& id, Change change) {
  const auto& records = transfers.get();
  const auto found = std::find_if(records.begin(), records.end(),
                                  [&](const FileTransferRecord& record) { return record.id == id; });
  if (found == records.end()) return;
  const auto index = static_cast<std::size_t>(found - records.begin());
  transfers.modify([&](std::vector<FileTransferRecord>& list) { change(list[index]); });
}

}  // namespace

void HistoryStore::failFileTransfer(const Uuid& id) {
  changeTransfer(fileTransfers, id, [](FileTransferRecord& record) {
    record.failed = true;
    record.isCompleted = false;
  });
}

void HistoryStore::renameFileTransfer(const Uuid& id, const std::string& fileName) {
  changeTransfer(fileTransfers, id, [&](FileTransferRecord& record) { record.fileName = fileName; });
}
