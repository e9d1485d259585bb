#include "link/files/FileWriteSession.h"

#include "link/files/FileCalls.h"
#include "link/files/FileNames.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace {

// Enough for any folder a person keeps; beyond it a name is not worth searching further.
constexpr int mostNumberedCopies = 9999;

std::string describe(int error) { return std::generic_category().message(error); }

// Puts `from` at `to` unless something is there: renameat2 with RENAME_NOREPLACE where the file system
// has it, else a hard link and unlink (FAT and some network file systems have neither; they fail).
// Either way a file that appears at `to` meanwhile is never replaced.
int moveWithoutReplacing(const char* from, const char* to) {
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  if (::link(from, to) != 0) return -1;
  ::unlink(from);
  return 0;
}

}  // namespace

std::filesystem::path FileWriteSession::partPath(const std::filesystem::path& folder, const std::string& id) {
  return folder / (".tessaro-" + id + ".part");
}

std::optional<FileWriteSession> FileWriteSession::create(const std::filesystem::path& url, const std::string& id,
                                                         std::int64_t totalSize, std::string& error) {
  std::filesystem::path part = partPath(url.parent_path(), id);
  // O_EXCL with O_NOFOLLOW: the name is new, and nothing placed there (a link, a FIFO) is ever used.
  const int fd = ::open(part.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = describe(errno);
    return std::nullopt;
  }
  return FileWriteSession(fd, url, std::move(part), totalSize);
}

FileWriteSession::FileWriteSession(int handle, std::filesystem::path url, std::filesystem::path part,
                                   std::int64_t totalSize)
    : handle(handle), url(std::move(url)), part(std::move(part)), totalSize(totalSize) {}

FileWriteSession::FileWriteSession(FileWriteSession&& other) noexcept
    : handle(std::exchange(other.handle, -1)),
      url(std::move(other.url)),
      part(std::move(other.part)),
      totalSize(other.totalSize),
      written(other.written),
      failed(other.failed),
      startedBy(other.startedBy) {}

FileWriteSession& FileWriteSession::operator=(FileWriteSession&& other) noexcept {
  if (this != &other) {
    if (handle >= 0) ::close(handle);
    handle = std::exchange(other.handle, -1);
    url = std::move(other.url);
    part = std::move(other.part);
    totalSize = other.totalSize;
    written = other.written;
    failed = other.failed;
    startedBy = other.startedBy;
  }
  return *this;
}

FileWriteSession::~FileWriteSession() {
  if (handle >= 0) ::close(handle);
}

std::optional<std::int64_t> FileWriteSession::append(std::string_view bytes, std::string& error) {
  // Opened for appending: each write goes to the end, and a whole chunk is normally one write.
  const auto write = FileCalls::current().write;
  while (!bytes.empty()) {
    const ssize_t count = write(handle, bytes.data(), bytes.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      error = describe(errno);
      return std::nullopt;
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
    written += count;
  }
  return written;
}

bool FileWriteSession::close(std::string& error) {
  const int fd = std::exchange(handle, -1);
  // Linux releases the descriptor even when close reports an error, so it is never retried.
  if (fd >= 0 && ::close(fd) != 0) {
    error = describe(errno);
    return false;
  }
  return true;
}

std::optional<std::filesystem::path> FileWriteSession::commit(std::size_t maxNameBytes, std::string& error) const {
  const std::string name = url.filename().native();
  for (int copy = 0; copy <= mostNumberedCopies; ++copy) {
    const std::filesystem::path candidate =
        copy == 0 ? url : url.parent_path() / fileNames::fittedName(name, maxNameBytes, " (" + std::to_string(copy) + ")");
    if (moveWithoutReplacing(part.c_str(), candidate.c_str()) == 0) return candidate;
    if (errno != EEXIST) {
      error = describe(errno);
      return std::nullopt;
    }
  }
  error = describe(EEXIST);
  return std::nullopt;
}

void FileWriteSession::discard() const { ::unlink(part.c_str()); }
