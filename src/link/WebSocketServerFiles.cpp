#include "link/WebSocketServer.h"

void WebSocketServer::handleFileTransferStart(const boost::json::object&) {}
void WebSocketServer::handleFileChunk(const boost::json::object&, bool) {}
void WebSocketServer::finalizeIncomingFile(const std::string&) {}
void WebSocketServer::sendFile(const std::filesystem::path&) {}
