#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// One open incoming file: a POSIX descriptor open for writing, closed when the session is released.
struct FileWriteSession {
  int handle = -1;
  std::filesystem::path url;
  std::int64_t totalSize = 0;

  // Opens `url` for writing as an empty regular file: an existing regular file is emptied and reused;
  // anything else standing at that name that is not a folder (a symbolic link, a FIFO, a device) is
  // replaced by a new regular file and never followed or written through. On failure the error's
  // description is given in `error`.
  static std::optional<FileWriteSession> create(const std::filesystem::path& url, std::int64_t totalSize,
                                                std::string& error);

  FileWriteSession(int handle, std::filesystem::path url, std::int64_t totalSize);
  FileWriteSession(FileWriteSession&& other) noexcept;
  FileWriteSession& operator=(FileWriteSession&& other) noexcept;
  FileWriteSession(const FileWriteSession&) = delete;
  FileWriteSession& operator=(const FileWriteSession&) = delete;
  ~FileWriteSession();

  // Appends all of `bytes` at the end of the file and gives the file's length after it.
  // On failure gives nothing and sets `error`.
  std::optional<std::int64_t> append(std::string_view bytes, std::string& error);
  // Closes the descriptor; false with `error` set when the close reported a failure.
  bool close(std::string& error);
};
