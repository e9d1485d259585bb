#include "link/transport/AddressText.h"

namespace transport {

std::string canonicalAddress(const boost::asio::ip::address& address) {
  if (address.is_v6()) {
    auto v6 = address.to_v6();
    if (v6.is_v4_mapped()) {
      return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, v6).to_string();
    }
    v6.scope_id(0);
    return v6.to_string();
  }
  return address.to_string();
}

std::string canonicalAddressText(const std::string& text) {
  boost::system::error_code error;
  const auto address = boost::asio::ip::make_address(text, error);
  return error ? text : canonicalAddress(address);
}

std::string endpointText(const boost::asio::ip::tcp::endpoint& endpoint) {
  const std::string host = canonicalAddress(endpoint.address());
  const std::string port = std::to_string(endpoint.port());
  if (host.find(':') != std::string::npos) return "[" + host + "]:" + port;
  return host + ":" + port;
}

}  // namespace transport
