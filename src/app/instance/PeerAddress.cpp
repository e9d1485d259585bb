#include "app/instance/PeerAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <array>
#include <cstring>

std::optional<std::string> canonicalPeerAddress(const std::string& text) {
  if (text.empty() || text.find('\0') != std::string::npos) return std::nullopt;
  std::array<char, INET6_ADDRSTRLEN> buffer{};

  in_addr v4{};
  if (::inet_pton(AF_INET, text.c_str(), &v4) == 1) {
    ::inet_ntop(AF_INET, &v4, buffer.data(), buffer.size());
    return std::string(buffer.data());
  }
  in6_addr v6{};
  if (::inet_pton(AF_INET6, text.c_str(), &v6) != 1) return std::nullopt;  // also rejects "%zone"
  if (IN6_IS_ADDR_V4MAPPED(&v6)) {
    std::memcpy(&v4, &v6.s6_addr[12], sizeof(v4));
    ::inet_ntop(AF_INET, &v4, buffer.data(), buffer.size());
  } else {
    ::inet_ntop(AF_INET6, &v6, buffer.data(), buffer.size());
  }
  return std::string(buffer.data());
}
