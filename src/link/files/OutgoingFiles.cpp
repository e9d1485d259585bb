#include "link/files/OutgoingFiles.h"

#include "link/files/Base64.h"
#include "link/files/FileNames.h"
#include "link/notifications/NotificationManager.h"
#include "link/commands/OutboundEncoding.h"
#include "link/ServerQueue.h"
#include "link/files/TransferHops.h"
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
#include <cstring>
#include <mutex>
#include <string_view>
#include <system_error>
#include <utility>

namespace {

std::string describe(int error) { return std::generic_category().message(error); }

bool isListed(const std::vector<std::shared_ptr<transport::Connection>>& list,
              const transport::Connection* connection) {
  return std::any_of(list.begin(), list.end(),
                     [connection](const auto& listed) { return listed.get() == connection; });
}

}  // namespace

struct OutgoingFiles::File {
  std::filesystem::path url;
  std::string name;
  std::string quotedName;
  int fd = -1;
  std::int64_t size = 0;
  std::int64_t offset = 0;
  Uuid id{};
  std::vector<std::shared_ptr<Flight>> recipients;
  std::string buffer;

  ~File() {
    if (fd >= 0) ::close(fd);
  }
};

// The completion of one chunk's send. It reports once, either when the connection runs it or, should
// the connection drop it unrun (torn down with its queue), when the last copy of it is destroyed, so
// that a vanished connection can never hold the loop back. It always hops through the server queue so
// that the loop never re-enters the connection from inside its own completion.
class OutgoingFiles::SentSignal {
 public:
  SentSignal(std::weak_ptr<WebSocketServer> server, std::shared_ptr<Flight> flight)
      : server_(std::move(server)), flight_(std::move(flight)) {}
  SentSignal(const SentSignal&) = delete;
  SentSignal& operator=(const SentSignal&) = delete;
  ~SentSignal() {
    if (!reported_) report(std::nullopt, true);
  }

  void operator()(std::optional<std::string> error) {
    if (reported_) return;
    reported_ = true;
    report(std::move(error), false);
  }

 private:
  void report(std::optional<std::string> error, bool dropped) {
    const auto server = server_.lock();
    if (!server) return;
    server->queue_->async([weak = server_, flight = flight_, error = std::move(error), dropped] {
      const auto strong = weak.lock();
      if (!strong) return;
      if (dropped) flight->failed = true;
      strong->outgoingFiles_->chunkDone(*strong, flight, error);
    });
  }

  std::weak_ptr<WebSocketServer> server_;
  std::shared_ptr<Flight> flight_;
  bool reported_ = false;
};

// Chunk messages are 1.4 MB each; the few in flight are recycled once the connections let go of them,
// so that sending costs no fresh pages per chunk. A message may be released on any thread.
class OutgoingFiles::MessageBuffers : public std::enable_shared_from_this<MessageBuffers> {
 public:
  // A text of exactly `size` characters, its contents unspecified.
  std::shared_ptr<std::string> take(std::size_t size) {
    std::string text;
    {
      std::lock_guard lock(mutex_);
      if (!spare_.empty()) {
        text = std::move(spare_.back());
        spare_.pop_back();
      }
    }
    text.resize(size);
    return {new std::string(std::move(text)), [pool = shared_from_this()](std::string* used) {
              pool->give(std::move(*used));
              delete used;
            }};
  }

 private:
  static constexpr std::size_t keptCount = 4;
  static constexpr std::size_t keptCapacity = 2 * chunkSize;

  void give(std::string text) {
    if (text.capacity() > keptCapacity) return;
    std::lock_guard lock(mutex_);
    if (spare_.size() < keptCount) spare_.push_back(std::move(text));
  }

  std::mutex mutex_;
  std::vector<std::string> spare_;
};

OutgoingFiles::OutgoingFiles() : buffers_(std::make_shared<MessageBuffers>()) {}
OutgoingFiles::~OutgoingFiles() = default;

void OutgoingFiles::enqueue(WebSocketServer& server, std::filesystem::path url) {
  waiting_.push_back(std::move(url));
  if (!current_) startNext(server);
}

int OutgoingFiles::queuedChunks(const transport::Connection* connection) const {
  const auto found = flights_.find(connection);
  return found == flights_.end() ? 0 : found->second->queued;
}

void OutgoingFiles::startNext(WebSocketServer& server) {
  while (!current_ && !waiting_.empty()) {
    std::filesystem::path url = std::move(waiting_.front());
    waiting_.pop_front();
    auto file = std::make_unique<File>();
    file->name = fileNames::lastPathComponent(url.native());
    file->url = std::move(url);

    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below like any other file
    // that is not a regular one.
    file->fd = ::open(file->url.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file->fd < 0) {
      fail(server, file->name, describe(errno));
      continue;
    }
    struct stat status {};
    if (::fstat(file->fd, &status) != 0) {
      fail(server, file->name, describe(errno));
      continue;
    }
    if (!S_ISREG(status.st_mode)) {
      fail(server, file->name, S_ISDIR(status.st_mode) ? describe(EISDIR) : "Not a regular file");
      continue;
    }
    file->size = static_cast<std::int64_t>(status.st_size);
    file->quotedName = '"' + outbound::jsonStringContents(fileNames::validUtf8(file->name)) + '"';
    file->id = makeUuid();

    // The recipients are fixed here: a phone that connects later never gets chunks without a start.
    std::erase_if(flights_, [&](const auto& entry) {
      return entry.second->connection.expired() ||
             (entry.second->queued == 0 && !isListed(server.connections_, entry.first));
    });
    for (const auto& connection : server.connections_) {
      auto& flight = flights_[connection.get()];
      if (!flight || flight->connection.lock() != connection) {
        flight = std::make_shared<Flight>();
        flight->connection = connection;
      }
      flight->failed = false;  // every file is tried on every listed connection, as a broadcast is
      file->recipients.push_back(flight);
    }

    transferHops::addRecord(server.weak_from_this(),
                            FileTransferRecord{file->id, file->name, file->url, file->size,
                                               platform::services().clock->now(), true, 0, false});
    const auto start = std::make_shared<const std::string>(
        R"({"action":"file_transfer_start","fileName":)" + file->quotedName +
        R"(,"fileSize":)" + std::to_string(file->size) + "}");
    for (const auto& flight : file->recipients) {
      if (const auto connection = flight->connection.lock()) {
        connection->send(start, [](std::optional<std::string> error) {
          if (error) platform::log("Send error: " + *error);
        });
      }
    }

    current_ = std::move(file);
    if (current_->size <= 0) {
      finish(server);  // nothing to read: only the start goes out
    } else {
      schedulePump(server);
    }
  }
}

void OutgoingFiles::schedulePump(WebSocketServer& server) {
  if (pumpScheduled_) return;
  pumpScheduled_ = true;
  server.queue_->async([weak = server.weak_from_this()] {
    const auto strong = weak.lock();
    if (!strong) return;
    strong->outgoingFiles_->pumpScheduled_ = false;
    strong->outgoingFiles_->pump(*strong);
  });
}

bool OutgoingFiles::mayReadNextChunk(WebSocketServer& server) const {
  for (const auto& flight : current_->recipients) {
    if (flight->failed || flight->queued < maxQueuedChunks) continue;
    const auto connection = flight->connection.lock();
    if (connection && isListed(server.connections_, connection.get())) return false;
  }
  return true;
}

std::vector<OutgoingFiles::Recipient> OutgoingFiles::liveRecipients(WebSocketServer& server) const {
  std::vector<Recipient> live;
  for (const auto& flight : current_->recipients) {
    if (flight->failed) continue;
    auto connection = flight->connection.lock();
    if (connection && isListed(server.connections_, connection.get())) {
      live.push_back({std::move(connection), flight});
    }
  }
  return live;
}

void OutgoingFiles::pump(WebSocketServer& server) {
  if (!current_ || !mayReadNextChunk(server)) return;
  File& file = *current_;

  file.buffer.resize(chunkSize);
  std::size_t count = 0;
  while (count < chunkSize) {
    const ssize_t got = ::pread(file.fd, file.buffer.data() + count, chunkSize - count,
                                static_cast<off_t>(file.offset + static_cast<std::int64_t>(count)));
    if (got < 0) {
      if (errno == EINTR) continue;
      fail(server, file.name, describe(errno));
      startNext(server);
      return;
    }
    if (got == 0) break;
    count += static_cast<std::size_t>(got);
  }
  if (count == 0) {
    // The file shrank while being sent: the phone would wait for a last chunk that never comes.
    fail(server, file.name, "The file became shorter while it was being sent");
    startNext(server);
    return;
  }
  const bool last = file.offset + static_cast<std::int64_t>(count) >= file.size;

  const auto live = liveRecipients(server);
  if (!live.empty()) {
    constexpr std::string_view head = R"({"action":"file_chunk","fileName":)";
    constexpr std::string_view data = R"(,"fileData":")";
    const std::string_view tail = last ? R"(","isLast":true})" : R"(","isLast":false})";
    const std::size_t encoded = base64::encodedSize(count);
    auto message = buffers_->take(head.size() + file.quotedName.size() + data.size() + encoded +
                                  tail.size());
    char* out = message->data();
    const auto put = [&out](std::string_view piece) {
      std::memcpy(out, piece.data(), piece.size());
      out += piece.size();
    };
    put(head);
    put(file.quotedName);
    put(data);
    base64::encodeTo(out, std::string_view(file.buffer.data(), count));
    out += encoded;
    put(tail);
    const std::shared_ptr<const std::string> shared = std::move(message);
    sendChunk(server, shared, live);
  }

  file.offset += static_cast<std::int64_t>(count);
  transferHops::updateRecord(server.weak_from_this(), file.id,
                             static_cast<double>(file.offset) / static_cast<double>(file.size), last);
  if (last) {
    finish(server);
    startNext(server);
    return;
  }
  // One chunk per turn of the queue, so that other messages go in and out between two chunks.
  if (mayReadNextChunk(server)) schedulePump(server);
}

void OutgoingFiles::sendChunk(WebSocketServer& server, const std::shared_ptr<const std::string>& message,
                              const std::vector<Recipient>& to) {
  for (const auto& [connection, flight] : to) {
    ++flight->queued;
    auto signal = std::make_shared<SentSignal>(server.weak_from_this(), flight);
    connection->send(message, [signal](std::optional<std::string> error) { (*signal)(std::move(error)); });
  }
}

void OutgoingFiles::chunkDone(WebSocketServer& server, const std::shared_ptr<Flight>& flight,
                              const std::optional<std::string>& error) {
  --flight->queued;
  if (error) {
    platform::log("Send error: " + *error);
    flight->failed = true;
  }
  schedulePump(server);
}

void OutgoingFiles::finish(WebSocketServer& server) {
  std::unique_ptr<File> file = std::move(current_);
  const int fd = std::exchange(file->fd, -1);
  if (::close(fd) != 0) {
    fail(server, file->name, describe(errno));
    return;
  }
  NotificationManager::postSimple("File Sent", "Successfully sent '" + file->name + "' to Android");
}

void OutgoingFiles::fail(WebSocketServer& server, std::string name, const std::string& description) {
  // `name` is a copy: it may belong to the file that is dropped here.
  (void)server;
  current_.reset();
  platform::log("[WebSocketServer] Failed to read/send file: " + description);
  NotificationManager::postSimple("File Send Failed",
                                  "Could not read or send '" + name + "'. Error: " + description);
}
