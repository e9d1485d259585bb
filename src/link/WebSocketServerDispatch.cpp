#include "link/WebSocketServer.h"

void WebSocketServer::handle(std::string_view) {}
