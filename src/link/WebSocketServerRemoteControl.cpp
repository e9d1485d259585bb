#include "link/WebSocketServer.h"

void WebSocketServer::handleRemoteControl(const boost::json::object&) {}
void WebSocketServer::sendSystemMediaKey(std::int32_t) {}
void WebSocketServer::sendCGKey(std::uint16_t, const std::vector<std::string>&) {}
void WebSocketServer::sendUnicodeText(const std::string&) {}
