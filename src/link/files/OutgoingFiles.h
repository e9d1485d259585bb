#pragma once

#include "state/Uuid.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace transport {
class Connection;
}
class WebSocketServer;

// The files being sent to the phones, one after the other in the order they were asked for. Server
// queue only.
//
// A file streams with bounded memory: its recipients are the connections present when its start
// message goes out; a chunk is read and encoded only once every recipient has at most one chunk
// still queued, so no connection ever holds more than two, whatever the file size. The loop never
// waits on the queue: it goes on from the write completions. A recipient whose send failed, or that
// has been removed or destroyed, no longer holds the loop back.
class OutgoingFiles {
 public:
  static constexpr std::size_t chunkSize = 1'048'576;
  static constexpr int maxQueuedChunks = 2;

  OutgoingFiles();
  ~OutgoingFiles();
  OutgoingFiles(const OutgoingFiles&) = delete;
  OutgoingFiles& operator=(const OutgoingFiles&) = delete;

  // Queues a file; it starts once the files asked for before it have been sent.
  void enqueue(WebSocketServer& server, std::filesystem::path url);

  // Chunks handed to the connection whose completion has not come yet.
  int queuedChunks(const transport::Connection* connection) const;

 private:
  // One connection's chunks in flight, across files.
  struct Flight {
    std::weak_ptr<transport::Connection> connection;
    int queued = 0;
    bool failed = false;
  };
  struct File;
  class SentSignal;
  class MessageBuffers;
  struct Recipient {
    std::shared_ptr<transport::Connection> connection;
    std::shared_ptr<Flight> flight;
  };

  void startNext(WebSocketServer& server);
  void schedulePump(WebSocketServer& server);
  void pump(WebSocketServer& server);
  bool mayReadNextChunk(WebSocketServer& server) const;
  std::vector<Recipient> liveRecipients(WebSocketServer& server) const;
  void sendChunk(WebSocketServer& server, const std::shared_ptr<const std::string>& message,
                 const std::vector<Recipient>& to);
  void finish(WebSocketServer& server);
  void fail(WebSocketServer& server, std::string name, const std::string& description);
  void chunkDone(WebSocketServer& server, const std::shared_ptr<Flight>& flight,
                 const std::optional<std::string>& error);

  std::deque<std::filesystem::path> waiting_;
  std::unique_ptr<File> current_;
  std::unordered_map<const transport::Connection*, std::shared_ptr<Flight>> flights_;
  bool pumpScheduled_ = false;
  std::shared_ptr<MessageBuffers> buffers_;
};
