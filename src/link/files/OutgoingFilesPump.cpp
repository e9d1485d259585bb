#include "link/files/OutgoingFiles.h"

#include "link/files/Base64.h"
#include "link/ServerQueue.h"
#include "link/WebSocketServer.h"
#include "link/transport/Connection.h"
#include "platform/Log.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string_view>
#include <system_error>
#include <utility>

// The completion of one chunk's send. It reports once, either when the connection runs it or, should
// the connection drop it unrun (torn down with its queue), when the last copy of it is destroyed, so
// that a vanished connection can never hold a file back. It always hops through the server queue so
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
      strong->outgoingFiles_->chunkDone(*strong, flight, error, dropped);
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

// One chunk per connection per turn of the queue, so that other messages go in and out between two.
void OutgoingFiles::pump(WebSocketServer& server) {
  const Listed now = listed(server);
  for (auto entry = flights_.begin(); entry != flights_.end();) {
    const std::shared_ptr<Flight> flight = entry->second;
    const auto connection = flight->connection.lock();
    if (!connection || !now.contains(entry->first)) {
      leave(*flight);
      entry = flight->queued == 0 ? flights_.erase(entry) : std::next(entry);
      continue;
    }
    handNext(server, flight, connection);
    ++entry;
  }
  advance(server);
}

void OutgoingFiles::handNext(WebSocketServer& server, const std::shared_ptr<Flight>& flight,
                             const std::shared_ptr<transport::Connection>& connection) {
  while (!flight->files.empty()) {
    const std::shared_ptr<File> file = flight->files.front().file;
    if (!flight->files.front().started) {
      flight->files.front().started = true;
      connection->send(file->start, [](std::optional<std::string> error) {
        if (error) platform::log("Send error: " + *error);
      });
      if (file->size <= 0) {
        file->reached = true;
        leaveFront(*flight);  // nothing to read: only the start goes out
        continue;
      }
    }
    if (flight->queued >= maxQueuedChunks) return;

    Flight::Share& share = flight->files.front();
    std::size_t count = 0;
    std::string error;
    const auto message = chunkAt(*file, share.handed, count, error);
    if (!message) {
      fail(server, file, error);
      continue;
    }
    ++flight->queued;
    auto signal = std::make_shared<SentSignal>(server.weak_from_this(), flight);
    connection->send(message,
                     [signal](std::optional<std::string> sendError) { (*signal)(std::move(sendError)); });

    file->handed.erase(file->handed.find(share.handed));
    share.handed += static_cast<std::int64_t>(count);
    if (share.handed >= file->size) {
      file->reached = true;
      flight->files.pop_front();
    } else {
      file->handed.insert(share.handed);
    }
    return;
  }
}

std::shared_ptr<const std::string> OutgoingFiles::chunkAt(File& file, std::int64_t offset, std::size_t& count,
                                                          std::string& error) {
  if (const auto found = file.chunks.find(offset); found != file.chunks.end()) {
    if (auto message = found->second.message.lock()) {
      count = found->second.count;
      return message;
    }
  }

  readBuffer_.resize(chunkSize);
  count = 0;
  while (count < chunkSize) {
    const ssize_t got = ::pread(file.fd, readBuffer_.data() + count, chunkSize - count,
                                static_cast<off_t>(offset + static_cast<std::int64_t>(count)));
    if (got < 0) {
      if (errno == EINTR) continue;
      error = std::generic_category().message(errno);
      return nullptr;
    }
    if (got == 0) break;
    count += static_cast<std::size_t>(got);
  }
  if (count == 0) {
    // The file shrank while being sent: the phone would wait for a last chunk that never comes.
    error = "The file became shorter while it was being sent";
    return nullptr;
  }
  const bool last = offset + static_cast<std::int64_t>(count) >= file.size;

  constexpr std::string_view head = R"({"action":"file_chunk","fileName":)";
  constexpr std::string_view data = R"(,"fileData":")";
  const std::string_view tail = last ? R"(","isLast":true})" : R"(","isLast":false})";
  const std::size_t encoded = base64::encodedSize(count);
  if (!buffers_) buffers_ = std::make_shared<MessageBuffers>();
  auto message = buffers_->take(head.size() + file.quotedName.size() + data.size() + encoded + tail.size());
  char* out = message->data();
  const auto put = [&out](std::string_view piece) {
    std::memcpy(out, piece.data(), piece.size());
    out += piece.size();
  };
  put(head);
  put(file.quotedName);
  put(data);
  base64::encodeTo(out, std::string_view(readBuffer_.data(), count));
  out += encoded;
  put(tail);

  std::shared_ptr<const std::string> shared = std::move(message);
  std::erase_if(file.chunks, [](const auto& held) { return held.second.message.expired(); });
  file.chunks[offset] = {shared, count};
  return shared;
}

void OutgoingFiles::chunkDone(WebSocketServer& server, const std::shared_ptr<Flight>& flight,
                              const std::optional<std::string>& error, bool dropped) {
  --flight->queued;
  if (error) platform::log("Send error: " + *error);
  // Nothing more goes to a connection whose send failed, for the files it is in.
  if (error || dropped) leave(*flight);
  schedulePump(server);
}
