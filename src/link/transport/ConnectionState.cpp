#include "link/transport/ConnectionState.h"

namespace transport {

std::string_view stateName(ConnectionState state) {
  switch (state) {
    case ConnectionState::setup: return "setup";
    case ConnectionState::preparing: return "preparing";
    case ConnectionState::ready: return "ready";
    case ConnectionState::failed: return "failed";
    case ConnectionState::cancelled: return "cancelled";
  }
  return "unknown";
}

}  // namespace transport
