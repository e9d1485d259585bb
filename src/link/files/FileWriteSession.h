#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace transport {
class Connection;
}

// One open incoming file: a POSIX descriptor open for appending on a hidden part file named after the
// transfer (".tessaro-ID.part", which fits in any folder whatever the phone's name), closed when the
// session is released. Only commit() gives the file a visible name, and never one that is taken, so
// a file cut off halfway never looks complete and no file of the user's is replaced.
struct FileWriteSession {
  int handle = -1;
  // The folder and the name the file is to be stored under; commit() may number it.
  std::filesystem::path url;
  std::filesystem::path part;
  std::int64_t totalSize = 0;
  std::int64_t written = 0;
  // A chunk was lost (not decoded or not written): the file can never be whole.
  bool failed = false;
  // The connection whose transfer opened it (none when handled outside a receive loop).
  const transport::Connection* startedBy = nullptr;

  // The part file of transfer `id` in `folder`.
  static std::filesystem::path partPath(const std::filesystem::path& folder, const std::string& id);

  // Creates the part file of transfer `id` beside `url` as a new, empty regular file. On failure the
  // error's description is given in `error`.
  static std::optional<FileWriteSession> create(const std::filesystem::path& url, const std::string& id,
                                                std::int64_t totalSize, std::string& error);

  FileWriteSession(int handle, std::filesystem::path url, std::filesystem::path part, std::int64_t totalSize);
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
  // Gives the part file the first free name of `url`, "NAME (1).EXT", "NAME (2).EXT", ..., each
  // fitted to `maxNameBytes`, and gives that path; nothing with `error` set on failure.
  std::optional<std::filesystem::path> commit(std::size_t maxNameBytes, std::string& error) const;
  // Removes the part file (a transfer begun again under the same name).
  void discard() const;
};
