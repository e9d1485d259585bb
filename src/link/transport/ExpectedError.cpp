#include "link/transport/ExpectedError.h"

#include <boost/asio/error.hpp>
#include <boost/beast/websocket/error.hpp>

namespace transport {

bool isExpectedError(const boost::system::error_code& error) {
  return error == boost::asio::error::operation_aborted ||
         error == boost::beast::websocket::error::closed;
}

}  // namespace transport
