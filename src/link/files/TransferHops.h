#pragma once

#include "state/FileTransferRecord.h"
#include "state/Uuid.h"

#include <filesystem>
#include <memory>
#include <optional>

class WebSocketServer;

// The main-thread side of a file transfer: each call queues one hop to the main queue that reaches
// HistoryStore through the server's weak reference when it runs, and skips the write when either is gone.
namespace transferHops {

void addRecord(std::weak_ptr<WebSocketServer> server, FileTransferRecord record);
void updateRecord(std::weak_ptr<WebSocketServer> server, Uuid id, double progress, bool isCompleted,
                  std::optional<std::filesystem::path> url = std::nullopt);
void failRecord(std::weak_ptr<WebSocketServer> server, Uuid id);

}  // namespace transferHops
