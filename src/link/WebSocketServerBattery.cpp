#include "link/WebSocketServer.h"

void WebSocketServer::handleBatteryStatusMessage(const boost::json::object&) {}
void WebSocketServer::handleBatteryStatus(std::optional<std::int64_t>, bool) {}
