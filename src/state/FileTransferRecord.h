#pragma once

#include "state/Uuid.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// One file transfer, either direction. The mutable fields change only inside HistoryStore.
struct FileTransferRecord {
  Uuid id;
  std::string fileName;
  std::optional<std::filesystem::path> url;
  std::int64_t fileSize = 0;
  std::chrono::system_clock::time_point date;
  bool isOutgoing = false;
  double progress = 0;
  bool isCompleted = false;
  // Ended without the whole file arriving or leaving; never completed then.
  bool failed = false;
};
