#include "state/HistoryStore.h"

#include "platform/Clock.h"
#include "platform/Services.h"

#include <algorithm>

namespace {

std::size_t textBytes(const NotifPayload& payload) {
  return payload.app.size() + payload.title.size() + payload.body.size() + (payload.key ? payload.key->size() : 0);
}
std::size_t textBytes(const ClipboardRecord& record) { return record.text().size(); }
// File names are short: the count alone bounds that list.
std::size_t textBytes(const FileTransferRecord&) { return 0; }

// How many of the newest records stay: at most `cap`, and no more than fit in `maxTextBytes` together.
// The newest always stays, whatever its size.
template <class Record>
std::size_t keptCount(const std::vector<Record>& records, std::size_t cap, std::size_t maxTextBytes) {
  std::size_t total = 0;
  for (std::size_t i = 0; i < records.size() && i < cap; ++i) {
    total += textBytes(records[i]);
    if (i > 0 && total > maxTextBytes) return i;
  }
  return std::min(records.size(), cap);
}

// Insert at the front (one write), then drop the oldest when over the cap (a second write).
template <class Record>
void addCapped(Published<std::vector<Record>>& list, const Record& record, std::size_t cap, std::size_t maxTextBytes) {
  list.modify([&](std::vector<Record>& records) { records.insert(records.begin(), record); });
  const std::size_t kept = keptCount(list.get(), cap, maxTextBytes);
  if (kept < list.get().size()) {
    list.modify([kept](std::vector<Record>& records) { records.erase(records.begin() + static_cast<std::ptrdiff_t>(kept), records.end()); });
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

void HistoryStore::add(const NotifPayload& payload) { addCapped(items, payload, maxCount, maxTextBytes); }

void HistoryStore::addFileTransfer(const FileTransferRecord& record) {
  addCapped(fileTransfers, record, maxCount, maxTextBytes);
}

void HistoryStore::addClipboard(std::string text) {
  addCapped(clipboardHistory, ClipboardRecord(std::move(text), platform::services().clock->now()), maxCount,
            maxTextBytes);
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
