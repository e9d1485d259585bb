#include "support/WebSocketServerProbe.h"

#include "link/files/OutgoingFiles.h"
#include "link/ServerQueue.h"
#include "link/transport/Connection.h"

#include <algorithm>

void WebSocketServerProbe::onQueue(WebSocketServer& server, const std::function<void()>& work) {
  server.queue_->sync(work);
}

std::size_t WebSocketServerProbe::connectionCount(WebSocketServer& server) {
  std::size_t count = 0;
  onQueue(server, [&] { count = server.connections_.size(); });
  return count;
}

std::size_t WebSocketServerProbe::incomingFileSessionCount(WebSocketServer& server) {
  std::size_t count = 0;
  onQueue(server, [&] { count = server.incomingFileSessions_.size(); });
  return count;
}

boost::asio::io_context& WebSocketServerProbe::queueContext(WebSocketServer& server) {
  return server.queue_->context();
}

void WebSocketServerProbe::addConnection(WebSocketServer& server,
                                         std::shared_ptr<transport::Connection> connection) {
  onQueue(server, [&] { server.connections_.push_back(std::move(connection)); });
}

void WebSocketServerProbe::dropConnection(WebSocketServer& server,
                                          const transport::Connection* connection) {
  onQueue(server, [&] {
    std::erase_if(server.connections_, [&](const auto& listed) { return listed.get() == connection; });
  });
}

int WebSocketServerProbe::queuedFileChunks(WebSocketServer& server,
                                           const transport::Connection* connection) {
  int count = 0;
  onQueue(server, [&] { count = server.outgoingFiles_->queuedChunks(connection); });
  return count;
}

std::size_t WebSocketServerProbe::heldConnectionCount(WebSocketServer& server) {
  std::size_t count = 0;
  onQueue(server, [&] { count = server.heldConnections_.size(); });
  return count;
}

std::size_t WebSocketServerProbe::messagesBeingDropped(WebSocketServer& server) {
  std::size_t count = 0;
  onQueue(server, [&] { count = server.droppedBytes_.size(); });
  return count;
}
