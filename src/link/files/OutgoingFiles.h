#pragma once

#include "state/Uuid.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace transport {
class Connection;
}
class WebSocketServer;

// The files being sent to the phones, in the order they were asked for. Server queue only.
//
// Each connection goes through the files on its own, in call order: a phone that stops reading holds
// back only itself. The next file opens once some connection has been handed every file opened so
// far (or none is open); its recipients are the connections listed then. Memory stays bounded:
// a connection is handed its next chunk only while it holds fewer than two, and connections at the
// same place in a file share one encoded chunk. The record's progress is the share of the file that
// every remaining recipient has been handed; the file is sent once each has been handed its last
// chunk or has gone. The loop never waits on the queue: it goes on from the write completions.
class OutgoingFiles {
 public:
  static constexpr std::size_t chunkSize = 1'048'576;
  static constexpr int maxQueuedChunks = 2;

  OutgoingFiles();
  ~OutgoingFiles();
  OutgoingFiles(const OutgoingFiles&) = delete;
  OutgoingFiles& operator=(const OutgoingFiles&) = delete;

  // Queues a file; it opens once a connection is ready for it, after the files asked for before it.
  void enqueue(WebSocketServer& server, std::filesystem::path url);

  // Chunks handed to the connection whose completion has not come yet.
  int queuedChunks(const transport::Connection* connection) const;

 private:
  // One open file, shared by its recipients.
  struct File {
    std::filesystem::path url;
    std::string name;
    std::string quotedName;
    std::shared_ptr<const std::string> start;
    int fd = -1;
    std::int64_t size = 0;
    Uuid id{};
    // How far each recipient not yet done with the file has been handed it.
    std::multiset<std::int64_t> handed;
    std::int64_t reported = 0;
    // Some recipient was handed all of it: without one, every phone went before it was sent.
    bool reached = false;
    // Encoded chunks that a connection still holds, by offset, for the connections behind it.
    struct Chunk {
      std::weak_ptr<const std::string> message;
      std::size_t count = 0;
    };
    std::unordered_map<std::int64_t, Chunk> chunks;

    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();
  };
  // One connection's way through the files it is to be handed, and its chunks in flight.
  struct Flight {
    struct Share {
      std::shared_ptr<File> file;
      std::int64_t handed = 0;
      bool started = false;
    };
    std::weak_ptr<transport::Connection> connection;
    int queued = 0;
    std::deque<Share> files;
  };
  class SentSignal;
  class MessageBuffers;
  using Listed = std::unordered_set<const transport::Connection*>;

  // Ends the files every recipient is done with, reports progress and opens the waiting files that
  // may open, until nothing changes; then pumps if any connection has something to take.
  void advance(WebSocketServer& server);
  bool openNext(WebSocketServer& server);
  // A listed connection has been handed every file it is to receive: the next file may open for it.
  bool hasIdleConnection(const WebSocketServer& server) const;
  void schedulePump(WebSocketServer& server);
  void pump(WebSocketServer& server);
  // Hands the connection the starts it has reached and at most one chunk.
  void handNext(WebSocketServer& server, const std::shared_ptr<Flight>& flight,
                const std::shared_ptr<transport::Connection>& connection);
  // The chunk message at `offset` and its byte count; null with `error` set when it cannot be read.
  std::shared_ptr<const std::string> chunkAt(File& file, std::int64_t offset, std::size_t& count,
                                             std::string& error);
  // The connection is done with its current file (handed all of it), or with every file (gone).
  static void leaveFront(Flight& flight);
  static void leave(Flight& flight);
  void finish(WebSocketServer& server, const std::shared_ptr<File>& file);
  // Ends the file for every recipient: the phones are sent nothing more of it, and its row shows it failed.
  void fail(WebSocketServer& server, const std::shared_ptr<File>& file, const std::string& description);
  static void reportFailure(const std::string& name, const std::string& description);
  void chunkDone(WebSocketServer& server, const std::shared_ptr<Flight>& flight,
                 const std::optional<std::string>& error, bool dropped);
  bool hasWork(const Listed& now) const;
  static Listed listed(const WebSocketServer& server);

  std::deque<std::filesystem::path> waiting_;
  // Open files in call order: each has a recipient not yet done with it.
  std::vector<std::shared_ptr<File>> files_;
  std::unordered_map<const transport::Connection*, std::shared_ptr<Flight>> flights_;
  bool pumpScheduled_ = false;
  std::string readBuffer_;
  std::shared_ptr<MessageBuffers> buffers_;
};
