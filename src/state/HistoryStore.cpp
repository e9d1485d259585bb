#include "state/HistoryStore.h"

#include "platform/Clock.h"
#include "platform/Services.h"

#include <algorithm>

namespace {

// Insert at the front (one write), then drop the oldest when over the cap (a second write).
template <class Record>
void addCapped(Published<std::vector<Record>>& list, const Record& record, std::size_t cap) {
  list.modify([&](std::vector<Record>& records) { records.insert(records.begin(), record); });
  if (list.get().size() > cap) {
    list.modify([cap](std::vector<Record>& records) { records.erase(records.begin() + static_cast<std::ptrdiff_t>(cap), records.end()); });
  }
}

}  // namespace

HistoryStore::HistoryStore()
    : items(objectWillChange, {}),
      availableSIMs(objectWillChange, {}),
      fileTransfers(objectWillChange, {}),
      clipboardHistory(objectWillChange, {}),
      connectedRemoteIP(objectWillChange, std::nullopt),
      connectedWifiName(objectWillChange, std::nullopt),
      connectedDeviceName(objectWillChange, std::nullopt),
      batteryLevel(objectWillChange, std::nullopt),
      isCharging(objectWillChange, false),
      listenerFailure(objectWillChange, std::nullopt),
      incomingCallInfo(objectWillChange, std::nullopt) {}

void HistoryStore::add(const NotifPayload& payload) { addCapped(items, payload, maxCount); }

void HistoryStore::addFileTransfer(const FileTransferRecord& record) {
  addCapped(fileTransfers, record, maxCount);
}

void HistoryStore::addClipboard(std::string text) {
  addCapped(clipboardHistory, ClipboardRecord(std::move(text), platform::services().clock->now()), maxCount);
}

void HistoryStore::updateFileTransfer(const Uuid& id, double progress, bool isCompleted,
                                      const std::optional<std::filesystem::path>& url) {
  const auto& records = fileTransfers.get();
  const auto found = std::find_if(records.begin(), records.end(),
                                  [&](const FileTransferRecord& record) { return record.id == id; });
  if (found == records.end()) return;
  const auto index = static_cast<std::size_t>(found - records.begin());
  fileTransfers.modify([&](std::vector<FileTransferRecord>& list) {
    auto& record = list[index];
    record.progress = progress;
    record.isCompleted = isCompleted;
    if (url) record.url = url;
  });
}

void HistoryStore::clear() { items.set({}); }
void HistoryStore::clearClipboard() { clipboardHistory.set({}); }
void HistoryStore::clearFileTransfers() { fileTransfers.set({}); }
