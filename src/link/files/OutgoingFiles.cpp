#include "link/files/OutgoingFiles.h"

#include "link/commands/OutboundEncoding.h"
#include "link/files/FileNames.h"
#include "link/files/TransferHops.h"
#include "link/notifications/NotificationManager.h"
#include "link/WebSocketServer.h"
#include "link/transport/Connection.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Services.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

namespace {

std::string describe(int error) { return std::generic_category().message(error); }

}  // namespace

OutgoingFiles::File::~File() {
  if (fd >= 0) ::close(fd);
}

OutgoingFiles::OutgoingFiles() = default;
OutgoingFiles::~OutgoingFiles() = default;

void OutgoingFiles::enqueue(WebSocketServer& server, std::filesystem::path url) {
  waiting_.push_back(std::move(url));
  advance(server);
}

int OutgoingFiles::queuedChunks(const transport::Connection* connection) const {
  const auto found = flights_.find(connection);
  return found == flights_.end() ? 0 : found->second->queued;
}

OutgoingFiles::Listed OutgoingFiles::listed(const WebSocketServer& server) {
  Listed now;
  for (const auto& connection : server.connections_) now.insert(connection.get());
  return now;
}

void OutgoingFiles::advance(WebSocketServer& server) {
  for (bool changed = true; changed;) {
    changed = false;
    for (const auto& file : std::vector(files_)) {
      if (file->handed.empty()) {
        finish(server, file);
        changed = true;
        continue;
      }
      const std::int64_t least = *file->handed.begin();
      if (least > file->reported) {
        file->reported = least;
        transferHops::updateRecord(server.weak_from_this(), file->id,
                                   static_cast<double>(least) / static_cast<double>(file->size), false);
      }
    }
    while (openNext(server)) changed = true;
  }
  if (hasWork(listed(server))) schedulePump(server);
}

bool OutgoingFiles::hasWork(const Listed& now) const {
  return std::any_of(flights_.begin(), flights_.end(), [&now](const auto& entry) {
    const Flight& flight = *entry.second;
    if (flight.files.empty()) return false;
    return flight.queued < maxQueuedChunks || !now.contains(entry.first);
  });
}

bool OutgoingFiles::hasIdleConnection(const WebSocketServer& server) const {
  return std::any_of(server.connections_.begin(), server.connections_.end(), [this](const auto& connection) {
    const auto found = flights_.find(connection.get());
    return found == flights_.end() || found->second->files.empty() ||
           found->second->connection.lock() != connection;
  });
}

bool OutgoingFiles::openNext(WebSocketServer& server) {
  if (waiting_.empty() || (!files_.empty() && !hasIdleConnection(server))) return false;
  std::filesystem::path url = std::move(waiting_.front());
  waiting_.pop_front();
  auto file = std::make_shared<File>();
  file->name = fileNames::lastPathComponent(url.native());
  file->url = std::move(url);

  // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below like any other file
  // that is not a regular one.
  file->fd = ::open(file->url.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (file->fd < 0) {
    reportFailure(file->name, describe(errno));
    return true;
  }
  struct stat status {};
  if (::fstat(file->fd, &status) != 0) {
    reportFailure(file->name, describe(errno));
    return true;
  }
  if (!S_ISREG(status.st_mode)) {
    reportFailure(file->name, S_ISDIR(status.st_mode) ? describe(EISDIR) : "Not a regular file");
    return true;
  }
  file->size = static_cast<std::int64_t>(status.st_size);
  file->quotedName = '"' + outbound::jsonStringContents(fileNames::validUtf8(file->name)) + '"';
  file->id = makeUuid();
  file->start = std::make_shared<const std::string>(R"({"action":"file_transfer_start","fileName":)" +
                                                    file->quotedName + R"(,"fileSize":)" +
                                                    std::to_string(file->size) + "}");

  FileTransferRecord record{file->id, file->name, file->url, file->size, platform::services().clock->now(), true, 0, false};
  // Nobody to send it to: it is not sent, rather than reported sent to no one.
  if (server.connections_.empty()) {
    record.failed = true;
    transferHops::addRecord(server.weak_from_this(), std::move(record));
    reportFailure(file->name, "No phone is connected");
    return true;
  }

  // The recipients are fixed here: a phone that connects later never gets chunks without a start.
  const Listed now = listed(server);
  std::erase_if(flights_, [&now](const auto& entry) {
    Flight& flight = *entry.second;
    const bool expired = flight.connection.expired();
    if (!expired && now.contains(entry.first)) return false;
    leave(flight);
    return expired || flight.queued == 0;
  });
  for (const auto& connection : server.connections_) {
    auto& flight = flights_[connection.get()];
    if (!flight || flight->connection.lock() != connection) {
      flight = std::make_shared<Flight>();
      flight->connection = connection;
    }
    flight->files.push_back({file});
    file->handed.insert(0);
  }

  transferHops::addRecord(server.weak_from_this(), std::move(record));
  files_.push_back(std::move(file));
  return true;
}

void OutgoingFiles::leaveFront(Flight& flight) {
  Flight::Share& share = flight.files.front();
  File& file = *share.file;
  if (const auto found = file.handed.find(share.handed); found != file.handed.end()) file.handed.erase(found);
  flight.files.pop_front();
}

void OutgoingFiles::leave(Flight& flight) {
  while (!flight.files.empty()) leaveFront(flight);
}

void OutgoingFiles::finish(WebSocketServer& server, const std::shared_ptr<File>& file) {
  std::erase(files_, file);
  const int fd = std::exchange(file->fd, -1);
  if (::close(fd) != 0) {
    transferHops::failRecord(server.weak_from_this(), file->id);
    reportFailure(file->name, describe(errno));
    return;
  }
  if (!file->reached) {
    transferHops::failRecord(server.weak_from_this(), file->id);
    reportFailure(file->name, "The phone went away before the file was sent");
    return;
  }
  transferHops::updateRecord(server.weak_from_this(), file->id, 1.0, true);
  NotificationManager::postSimple("File Sent", "Successfully sent '" + file->name + "' to Android");
}

void OutgoingFiles::fail(WebSocketServer& server, const std::shared_ptr<File>& file, const std::string& description) {
  std::erase(files_, file);
  for (auto& [key, flight] : flights_) {
    std::erase_if(flight->files, [&file](const Flight::Share& share) { return share.file == file; });
  }
  file->handed.clear();
  transferHops::failRecord(server.weak_from_this(), file->id);
  reportFailure(file->name, description);
}

void OutgoingFiles::reportFailure(const std::string& name, const std::string& description) {
  platform::log("[WebSocketServer] Failed to read/send file: " + description);
  NotificationManager::postSimple("File Send Failed",
                                  "Could not read or send '" + name + "'. Error: " + description);
}
