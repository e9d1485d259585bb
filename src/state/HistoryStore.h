#pragma once

#include "state/ClipboardRecord.h"
#include "state/FileTransferRecord.h"
#include "state/IncomingCallInfo.h"
#include "state/NotifPayload.h"
#include "state/Published.h"
#include "state/SimInfo.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The one piece of observable state shared by the phone link and the user interface. Main thread only;
// the server reaches it through hops to the main queue.
class HistoryStore {
 public:
  HistoryStore();
  HistoryStore(const HistoryStore&) = delete;
  HistoryStore& operator=(const HistoryStore&) = delete;

  // Fired before every write of any property.
  SubscriberList<> objectWillChange;

  Published<std::vector<NotifPayload>> items;  // newest first, at most maxCount
  Published<std::vector<SimInfo>> availableSIMs;
  Published<std::vector<FileTransferRecord>> fileTransfers;  // newest first, at most maxCount
  Published<std::vector<ClipboardRecord>> clipboardHistory;  // newest first, at most maxCount
  Published<std::optional<std::string>> connectedRemoteIP;
  Published<std::optional<std::string>> connectedWifiName;
  Published<std::optional<std::string>> connectedDeviceName;
  Published<std::optional<std::int64_t>> batteryLevel;
  Published<bool> isCharging;
  // Why the server is not listening ("Address already in use"): set when it could not start, cleared
  // once it listens again.
  Published<std::optional<std::string>> listenerFailure;
  Published<std::optional<IncomingCallInfo>> incomingCallInfo;

  void add(const NotifPayload& payload);
  void addFileTransfer(const FileTransferRecord& record);
  void addClipboard(std::string text);
  void updateFileTransfer(const Uuid& id, double progress, bool isCompleted,
                          const std::optional<std::filesystem::path>& url);
  // The transfer ended without its file: it stays incomplete at its last progress.
  void failFileTransfer(const Uuid& id);
  // The file was stored under another name than the one its record shows.
  void renameFileTransfer(const Uuid& id, const std::string& fileName);
  void clear();
  void clearClipboard();
  void clearFileTransfers();

  // The most text (UTF-8 bytes) the notification and clipboard lists each hold; past it the oldest records go first.
  // A phone could otherwise pin a hundred messages of the transport's largest size in each list.
  static constexpr std::size_t maxTextBytes = 64 * 1024 * 1024;

 private:
  static constexpr std::size_t maxCount = 100;
};
