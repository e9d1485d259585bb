#pragma once

#include "link/StoreHop.h"

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class HistoryStore;
class WebSocketServer;

// The dispatcher's steps for the messages it handles itself. Each runs on the server queue and hands
// its effects to the main queue; a hop that writes the store reaches it through the server's weak
// store when it runs and skips the write when either is gone.
namespace inbound {

using WeakServer = std::weak_ptr<WebSocketServer>;

void connected(const WeakServer& server, const boost::json::object& message);
// An "sms_history" or "call_history" message read straight from its text into its records and posted;
// false, having done nothing, for any other text.
bool historyReadDirectly(std::string_view data, std::size_t maxDepth);
void smsHistory(const boost::json::value& message);
void callHistory(const boost::json::value& message);
void callEvent(const WeakServer& server, const std::string& action, const boost::json::object& message);
void simInfo(const WeakServer& server, const boost::json::value& message);
void deviceInfo(const WeakServer& server, const boost::json::object& message);
void clipboard(const WeakServer& server, const boost::json::object& message);
void forwardedNotification(const WeakServer& server, const boost::json::value& message);

}  // namespace inbound
