#include "link/FileWriteSession.h"

#include <unistd.h>

#include <utility>

FileWriteSession::FileWriteSession(int handle, std::filesystem::path url, std::int64_t totalSize)
    : handle(handle), url(std::move(url)), totalSize(totalSize) {}

FileWriteSession::FileWriteSession(FileWriteSession&& other) noexcept
    : handle(std::exchange(other.handle, -1)), url(std::move(other.url)), totalSize(other.totalSize) {}

FileWriteSession& FileWriteSession::operator=(FileWriteSession&& other) noexcept {
  if (this != &other) {
    if (handle >= 0) ::close(handle);
    handle = std::exchange(other.handle, -1);
    url = std::move(other.url);
    totalSize = other.totalSize;
  }
  return *this;
}

FileWriteSession::~FileWriteSession() {
  if (handle >= 0) ::close(handle);
}
