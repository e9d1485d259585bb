#include "link/files/Base64.h"
#include "link/files/FileNames.h"
#include "link/notifications/NotificationManager.h"
#include "link/files/TransferHops.h"
#include "link/WebSocketServer.h"
#include "platform/Clock.h"
#include "platform/HostInfo.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/Services.h"
#include "state/FieldReading.h"

#include <boost/json/object.hpp>

#include <algorithm>
#include <cerrno>
#include <system_error>

void WebSocketServer::handleFileTransferStart(const boost::json::object& json) {
  const auto fileName = field::text(json, "fileName");
  if (!fileName) return;
  const std::int64_t fileSize = field::integral(json, "fileSize").value_or(0);
  // Only the last component reaches the file system, so the file never lands outside Downloads.
  const auto storable = fileNames::storableName(*fileName);
  if (!storable) return;

  const Uuid transferId = makeUuid();
  activeTransfers_.insert_or_assign(*fileName, transferId);

  const auto downloads = platform::services().hostInfo->downloadsFolder();
  if (!downloads) return;
  std::error_code ignored;
  std::filesystem::create_directories(*downloads, ignored);
  const std::filesystem::path target = *downloads / *storable;

  // A phone that starts files and never ends them may not hold every descriptor; one that replaces its
  // own session of the same name opens nothing more.
  if (handling_ != nullptr) {
    const auto open = std::count_if(incomingFileSessions_.begin(), incomingFileSessions_.end(), [&](const auto& entry) {
      return entry.second.startedBy == handling_ && entry.first != *fileName;
    });
    if (static_cast<std::size_t>(open) >= maxIncomingFilesPerConnection) {
      platform::log("[WebSocketServer] Failed to create file handle: " + std::generic_category().message(EMFILE));
      return;
    }
  }

  std::string error;
  auto session = FileWriteSession::create(target, fileSize, error);
  if (!session) {
    platform::log("[WebSocketServer] Failed to create file handle: " + error);
    return;
  }
  session->startedBy = handling_;
  incomingFileSessions_.insert_or_assign(*fileName, std::move(*session));

  FileTransferRecord record{transferId, *fileName, std::nullopt, fileSize,
                            platform::services().clock->now(), false, 0, false};
  transferHops::addRecord(weak_from_this(), std::move(record));
  platform::services().mainQueue->async([name = *fileName, id = uuidText(transferId)] {
    NotificationManager::postFileProgress(name, 0, id);
  });
}

void WebSocketServer::handleFileChunk(const boost::json::object& json, bool alwaysCompletes) {
  const auto fileName = field::text(json, "fileName");
  const auto* fileData = json.if_contains("fileData");
  if (!fileName || fileData == nullptr || !fileData->is_string()) return;
  const auto session = incomingFileSessions_.find(*fileName);
  if (session == incomingFileSessions_.end()) return;
  const auto& text = fileData->get_string();
  // Decoded into a buffer that stays with the server queue's thread, so that a chunk of the usual
  // size costs neither an allocation nor fresh pages; an unusually large one gets its own.
  constexpr std::size_t keptCapacity = 8 * 1'048'576;
  thread_local std::string reused;
  std::string oversized;
  const std::size_t capacity = base64::decodedCapacity(text.size());
  std::string& buffer = capacity <= keptCapacity ? reused : oversized;
  if (buffer.size() < capacity) buffer.resize(capacity);
  const auto count = base64::decodeTo(buffer.data(), text);
  if (!count) return;

  std::string error;
  const auto position = session->second.append(std::string_view(buffer.data(), *count), error);
  if (!position) {
    platform::log("[WebSocketServer] Error writing chunk: " + error);
    return;
  }
  const auto transfer = activeTransfers_.find(*fileName);
  const Uuid transferId = transfer != activeTransfers_.end() ? transfer->second : makeUuid();
  const std::int64_t totalSize = session->second.totalSize;
  // Not clamped: more bytes than announced show as progress above 1.
  const double progress =
      totalSize > 0 ? static_cast<double>(*position) / static_cast<double>(totalSize) : 0.0;
  transferHops::updateRecord(weak_from_this(), transferId, progress, false);

  if (field::boolean(json, "isLast").value_or(false) || alwaysCompletes) {
    finalizeIncomingFile(*fileName);
  }
}

void WebSocketServer::finalizeIncomingFile(const std::string& fileName) {
  const auto session = incomingFileSessions_.find(fileName);
  if (session == incomingFileSessions_.end()) {
    platform::log("[WebSocketServer] Error: No active session found for file " + platform::logText(fileName) +
                  " to finalize.");
    return;
  }
  std::string error;
  if (session->second.close(error)) {
    platform::log("[WebSocketServer] File handle closed for " + platform::logText(fileName));
  } else {
    platform::log("[WebSocketServer] Error closing file handle for " + platform::logText(fileName) + ": " +
                  error);
  }
  const std::filesystem::path url = session->second.url;
  const bool committed = session->second.commit(error);
  incomingFileSessions_.erase(session);

  Uuid transferId;
  if (const auto transfer = activeTransfers_.find(fileName); transfer != activeTransfers_.end()) {
    transferId = transfer->second;
    activeTransfers_.erase(transfer);
  } else {
    transferId = makeUuid();
  }

  if (!committed) {
    // The bytes stay in the ".part" file; the record stays incomplete rather than name a file that
    // is not there.
    platform::log("[WebSocketServer] Error putting " + platform::logText(fileName) + " in place: " + error);
    return;
  }
  transferHops::updateRecord(weak_from_this(), transferId, 1.0, true, url);
  platform::services().mainQueue->async([fileName, id = uuidText(transferId)] {
    NotificationManager::postSimple("File Received", "Successfully received '" + fileName + "'");
    NotificationManager::postFileProgress(fileName, 1.0, id);
  });
}

void WebSocketServer::closeIncomingFilesOf(const transport::Connection* connection) {
  std::erase_if(incomingFileSessions_, [&](const auto& entry) {
    if (entry.second.startedBy != connection) return false;
    activeTransfers_.erase(entry.first);
    return true;
  });
}
