#include "link/WebSocketServer.h"

#include "link/transport/Connection.h"

void WebSocketServer::accept(const std::shared_ptr<transport::Connection>&) {}
void WebSocketServer::receive(const std::shared_ptr<transport::Connection>&) {}
void WebSocketServer::remove(const std::shared_ptr<transport::Connection>&) {}
void WebSocketServer::send(const std::string&) {}
void WebSocketServer::approvePeer(const std::string&) {}
