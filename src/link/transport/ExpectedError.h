#pragma once

#include <boost/system/error_code.hpp>

namespace transport {

// Errors that only say "we stopped this ourselves": an operation aborted by cancel() or close(), and a
// WebSocket stream that finished its close handshake. Use it only where we did the stopping; a peer's
// close and every other error still go to the log lines and state reports.
bool isExpectedError(const boost::system::error_code& error);

}  // namespace transport
