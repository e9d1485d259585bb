#include "link/files/Base64.h"
#include "link/files/FileNames.h"
#include "link/notifications/NotificationManager.h"
#include "link/files/TransferHops.h"
#include "link/files/TransferNotices.h"
#include "link/StoreHop.h"
#include "link/WebSocketServer.h"
#include "platform/Clock.h"
#include "platform/HostInfo.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/Services.h"
#include "state/FieldReading.h"
#include "state/HistoryStore.h"

#include <boost/json/object.hpp>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace {

// The longest name the folder's file system takes, in bytes (255 on the usual ones).
std::size_t maxNameBytes(const std::filesystem::path& folder) {
  const long max = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return max > 0 ? static_cast<std::size_t>(max) : 255;
}

}  // namespace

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
  const std::string storedName = fileNames::fittedName(*storable, maxNameBytes(*downloads));

  // A phone that starts files and never ends them may not hold every descriptor, nor may all phones
  // together; a start that replaces a session of the same name opens nothing more.
  const auto replaced = incomingFileSessions_.find(*fileName);
  const std::size_t open = incomingFileSessions_.size() - (replaced != incomingFileSessions_.end() ? 1 : 0);
  const auto openByThisConnection = std::count_if(incomingFileSessions_.begin(), incomingFileSessions_.end(), [&](const auto& entry) {
    return entry.second.startedBy == handling_ && entry.first != *fileName;
  });
  if (open >= maxIncomingFiles ||
      (handling_ != nullptr && static_cast<std::size_t>(openByThisConnection) >= maxIncomingFilesPerConnection)) {
    platform::log("[WebSocketServer] Failed to create file handle: " + std::generic_category().message(EMFILE));
    return;
  }

  std::string error;
  auto session = FileWriteSession::create(*downloads / storedName, uuidText(transferId), fileSize, error);
  if (!session) {
    platform::log("[WebSocketServer] Failed to create file handle: " + error);
    return;
  }
  session->startedBy = handling_;
  // Begun again: the earlier bytes are dropped, as the file was emptied; a failed one's part stays.
  if (replaced != incomingFileSessions_.end() && !replaced->second.failed) replaced->second.discard();
  incomingFileSessions_.insert_or_assign(*fileName, std::move(*session));

  FileTransferRecord record{transferId, storedName, std::nullopt, fileSize,
                            platform::services().clock->now(), false, 0, false};
  transferHops::addRecord(weak_from_this(), std::move(record));
  platform::services().mainQueue->async([name = storedName, id = uuidText(transferId)] {
    NotificationManager::postFileProgress(name, 0, id);
  });
}

void WebSocketServer::handleFileChunk(const boost::json::object& json, bool alwaysCompletes) {
  const auto fileName = field::text(json, "fileName");
  const auto* fileData = json.if_contains("fileData");
  if (!fileName || fileData == nullptr || !fileData->is_string()) return;
  const auto session = incomingFileSessions_.find(*fileName);
  if (session == incomingFileSessions_.end()) return;
  const bool isLast = field::boolean(json, "isLast").value_or(false) || alwaysCompletes;
  // A file with a piece missing can never be whole: what follows the gap is not written.
  if (session->second.failed) {
    if (isLast) finalizeIncomingFile(*fileName);
    return;
  }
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
  std::string error;
  const auto position =
      count ? session->second.append(std::string_view(buffer.data(), *count), error) : std::nullopt;
  if (!position) {
    if (count) {
      platform::log("[WebSocketServer] Error writing chunk: " + error);
    } else {
      error = "a piece of the file was not valid Base64";
      platform::log("[WebSocketServer] Error decoding chunk of " + platform::logText(*fileName));
    }
    failIncomingFile(*fileName, session->second, error);
    if (isLast) finalizeIncomingFile(*fileName);
    return;
  }
  const auto transfer = activeTransfers_.find(*fileName);
  const Uuid transferId = transfer != activeTransfers_.end() ? transfer->second : makeUuid();
  const std::int64_t totalSize = session->second.totalSize;
  // Not clamped: more bytes than announced show as progress above 1.
  const double progress =
      totalSize > 0 ? static_cast<double>(*position) / static_cast<double>(totalSize) : 0.0;
  transferHops::updateRecord(weak_from_this(), transferId, progress, false);

  if (isLast) finalizeIncomingFile(*fileName);
}

void WebSocketServer::failIncomingFile(const std::string& fileName, FileWriteSession& session,
                                       const std::string& description) {
  session.failed = true;
  const auto transfer = activeTransfers_.find(fileName);
  if (transfer == activeTransfers_.end()) return;
  const Uuid id = transfer->second;
  transferHops::failRecord(weak_from_this(), id);
  transferNotices::postReceiveFailed(session.url.filename().native(), description, uuidText(id));
}

void WebSocketServer::finalizeIncomingFile(const std::string& fileName) {
  const auto found = incomingFileSessions_.find(fileName);
  if (found == incomingFileSessions_.end()) {
    platform::log("[WebSocketServer] Error: No active session found for file " + platform::logText(fileName) +
                  " to finalize.");
    return;
  }
  FileWriteSession& session = found->second;
  std::string error;
  if (session.close(error)) {
    platform::log("[WebSocketServer] File handle closed for " + platform::logText(fileName));
  } else {
    platform::log("[WebSocketServer] Error closing file handle for " + platform::logText(fileName) + ": " +
                  error);
  }
  if (!session.failed && session.totalSize > 0 && session.written != session.totalSize) {
    failIncomingFile(fileName, session,
                     "received " + std::to_string(session.written) + " of " + std::to_string(session.totalSize) +
                         " bytes");
  }
  std::optional<std::filesystem::path> stored;
  if (!session.failed) {
    stored = session.commit(maxNameBytes(session.url.parent_path()), error);
    if (!stored) {
      platform::log("[WebSocketServer] Error putting " + platform::logText(fileName) + " in place: " + error);
      failIncomingFile(fileName, session, error);
    }
  }
  if (!stored) {
    platform::log("[WebSocketServer] Incomplete file " + platform::logText(fileName) + " kept as " +
                  platform::logText(session.part.native()));
  }
  const std::filesystem::path url = session.url;
  incomingFileSessions_.erase(found);

  Uuid transferId;
  if (const auto transfer = activeTransfers_.find(fileName); transfer != activeTransfers_.end()) {
    transferId = transfer->second;
    activeTransfers_.erase(transfer);
  } else {
    transferId = makeUuid();
  }
  if (!stored) return;

  const std::string storedName = stored->filename().native();
  if (*stored != url) {
    hopToStore(weak_from_this(), [transferId, storedName](HistoryStore& store) {
      store.renameFileTransfer(transferId, storedName);
    });
  }
  transferHops::updateRecord(weak_from_this(), transferId, 1.0, true, *stored);
  platform::services().mainQueue->async([storedName, id = uuidText(transferId)] {
    NotificationManager::postSimple("File Received", "Successfully received '" + storedName + "'");
    NotificationManager::postFileProgress(storedName, 1.0, id);
  });
}

void WebSocketServer::closeIncomingFilesOf(const transport::Connection* connection) {
  std::erase_if(incomingFileSessions_, [&](const auto& entry) {
    if (entry.second.startedBy != connection) return false;
    activeTransfers_.erase(entry.first);
    return true;
  });
}
