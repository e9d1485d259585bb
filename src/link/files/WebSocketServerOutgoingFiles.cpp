#include "link/files/OutgoingFiles.h"
#include "link/ServerQueue.h"
#include "link/WebSocketServer.h"

void WebSocketServer::sendFile(const std::filesystem::path& url) {
  queue_->async([server = weak_from_this(), url] {
    if (const auto strong = server.lock()) strong->outgoingFiles_->enqueue(*strong, url);
  });
}
