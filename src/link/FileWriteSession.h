#pragma once

#include <cstdint>
#include <filesystem>

// One open incoming file: a POSIX descriptor open for writing, closed when the session is released.
struct FileWriteSession {
  int handle = -1;
  std::filesystem::path url;
  std::int64_t totalSize = 0;

  FileWriteSession(int handle, std::filesystem::path url, std::int64_t totalSize);
  FileWriteSession(FileWriteSession&& other) noexcept;
  FileWriteSession& operator=(FileWriteSession&& other) noexcept;
  FileWriteSession(const FileWriteSession&) = delete;
  FileWriteSession& operator=(const FileWriteSession&) = delete;
  ~FileWriteSession();
};
