#pragma once

#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <string>

namespace transport {

// The canonical text of an address: an IPv4 peer on a dual-stack socket without its "::ffff:" prefix,
// an IPv6 address without its zone id. This is how phones are named in logs, state and settings.
std::string canonicalAddress(const boost::asio::ip::address& address);

// The canonical text of an address as written by hand or in a setting (a dual-stack form names the same
// phone as its IPv4 form); a text that is no address stays as it is.
std::string canonicalAddressText(const std::string& text);

// "192.168.1.20:51234", or "[fe80::1]:51234" for IPv6.
std::string endpointText(const boost::asio::ip::tcp::endpoint& endpoint);

}  // namespace transport
