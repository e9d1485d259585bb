#pragma once

#include <functional>
#include <memory>

class HistoryStore;
class WebSocketServer;

// Hands `write` to the main queue, to run with the store if the server and its store still exist
// then; otherwise the write is skipped. Any thread; the hop holds the server weakly.
void hopToStore(const std::weak_ptr<WebSocketServer>& server, std::function<void(HistoryStore&)> write);
