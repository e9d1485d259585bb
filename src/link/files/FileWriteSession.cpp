#include "link/files/FileWriteSession.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace {

std::string describe(int error) { return std::generic_category().message(error); }

bool isRegular(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

// O_NOFOLLOW makes a symbolic link at the name fail with ELOOP instead of being followed; O_NONBLOCK
// keeps the open of a FIFO from waiting for a reader (it fails with ENXIO or opens at once).
int openExisting(const char* path) {
  return ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC,
                0666);
}

// Replaces whatever is not a regular file at the name. O_EXCL with O_NOFOLLOW refuses anything that
// appears at the name between the unlink and the create, a symbolic link included.
int replaceWithNewFile(const char* path) {
  struct stat status {};
  if (::lstat(path, &status) == 0 && S_ISDIR(status.st_mode)) {
    errno = EISDIR;
    return -1;
  }
  if (::unlink(path) != 0 && errno != ENOENT) return -1;
  return ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
}

}  // namespace

std::filesystem::path FileWriteSession::partPath(const std::filesystem::path& url) {
  std::filesystem::path part = url;
  part += ".part";
  return part;
}

std::optional<FileWriteSession> FileWriteSession::create(const std::filesystem::path& url,
                                                         std::int64_t totalSize, std::string& error) {
  struct stat target {};
  if (::lstat(url.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) {
    error = describe(EISDIR);
    return std::nullopt;
  }
  const std::filesystem::path part = partPath(url);
  const char* path = part.c_str();
  int fd = openExisting(path);
  if (fd >= 0 && !isRegular(fd)) {
    ::close(fd);
    fd = -1;
    errno = ELOOP;  // treated like a link: replaced below
  }
  if (fd < 0 && (errno == ELOOP || errno == ENXIO)) {
    fd = replaceWithNewFile(path);
  }
  if (fd < 0) {
    error = describe(errno);
    return std::nullopt;
  }
  // A regular file ignores O_NONBLOCK, but the descriptor should not carry it.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return FileWriteSession(fd, url, totalSize);
}

FileWriteSession::FileWriteSession(int handle, std::filesystem::path url, std::int64_t totalSize)
    : handle(handle), url(std::move(url)), totalSize(totalSize) {}

FileWriteSession::FileWriteSession(FileWriteSession&& other) noexcept
    : handle(std::exchange(other.handle, -1)),
      url(std::move(other.url)),
      totalSize(other.totalSize),
      startedBy(other.startedBy) {}

FileWriteSession& FileWriteSession::operator=(FileWriteSession&& other) noexcept {
  if (this != &other) {
    if (handle >= 0) ::close(handle);
    handle = std::exchange(other.handle, -1);
    url = std::move(other.url);
    totalSize = other.totalSize;
    startedBy = other.startedBy;
  }
  return *this;
}

FileWriteSession::~FileWriteSession() {
  if (handle >= 0) ::close(handle);
}

std::optional<std::int64_t> FileWriteSession::append(std::string_view bytes, std::string& error) {
  // Opened for appending: each write goes to the end, and a whole chunk is normally one write.
  while (!bytes.empty()) {
    const ssize_t written = ::write(handle, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      error = describe(errno);
      return std::nullopt;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  const off_t position = ::lseek(handle, 0, SEEK_END);
  if (position < 0) {
    error = describe(errno);
    return std::nullopt;
  }
  return static_cast<std::int64_t>(position);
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

bool FileWriteSession::commit(std::string& error) const {
  // rename() replaces whatever file or link stands at the final name without following it.
  if (::rename(partPath(url).c_str(), url.c_str()) != 0) {
    error = describe(errno);
    return false;
  }
  return true;
}
