#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace transport {
class Connection;
}

// One open incoming file: a POSIX descriptor open for appending on "NAME.part" beside its final place
// `url`, closed when the session is released. Only commit() puts the file under its final name, so a
// file cut off halfway never looks complete.
struct FileWriteSession {
  int handle = -1;
  std::filesystem::path url;
  std::int64_t totalSize = 0;
  // The connection whose transfer opened it (none when handled outside a receive loop).
  const transport::Connection* startedBy = nullptr;

  // "NAME.part" beside `url`.
  static std::filesystem::path partPath(const std::filesystem::path& url);

  // Opens the part file of `url` for writing as an empty regular file: an existing regular file is
  // emptied and reused; anything else standing at that name that is not a folder (a symbolic link, a
  // FIFO, a device) is replaced by a new regular file and never followed or written through. A folder
  // at `url` itself fails, as nothing could be put there. On failure the error's description is given
  // in `error`.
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
  // Renames the part file over `url`, replacing a file of that name; false with `error` set on failure.
  bool commit(std::string& error) const;
};
