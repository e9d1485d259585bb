#include "support/WebSocketServerProbe.h"

#include "link/ServerQueue.h"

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
