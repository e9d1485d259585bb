#pragma once

#include <string_view>

namespace transport {

enum class ConnectionState { setup, preparing, ready, failed, cancelled };
enum class ListenerState { setup, waiting, ready, failed, cancelled };

// The names written in log lines ("ready", "failed", ...).
std::string_view stateName(ConnectionState state);

}  // namespace transport
