#include "link/transport/SocketOwner.h"

#include <arpa/inet.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace transport {

namespace asio = boost::asio;

namespace {

// An IPv4 peer on our dual-stack socket appears as ::ffff:a.b.c.d; its own socket is keyed by the
// IPv4 address.
asio::ip::address plain(const asio::ip::address& address) {
  if (address.is_v6() && address.to_v6().is_v4_mapped()) {
    return asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6());
  }
  return address;
}

void putAddress(const asio::ip::address& address, __be32* into) {
  if (address.is_v4()) {
    const auto bytes = address.to_v4().to_bytes();
    std::memcpy(into, bytes.data(), bytes.size());
  } else {
    const auto bytes = address.to_v6().to_bytes();
    std::memcpy(into, bytes.data(), bytes.size());
  }
}

// One exact look-up (no dump) of the socket with these four ends; see sock_diag(7).
std::optional<uid_t> askSockDiag(const asio::ip::address& source, std::uint16_t sourcePort,
                                 const asio::ip::address& destination, std::uint16_t destinationPort) {
  const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
  if (fd < 0) return std::nullopt;
  struct Request {
    nlmsghdr header;
    inet_diag_req_v2 body;
  } request{};
  request.header.nlmsg_len = sizeof(request);
  request.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  request.header.nlmsg_flags = NLM_F_REQUEST;
  request.body.sdiag_family = source.is_v4() ? AF_INET : AF_INET6;
  request.body.sdiag_protocol = IPPROTO_TCP;
  request.body.idiag_states = ~0u;
  request.body.id.idiag_sport = htons(sourcePort);
  request.body.id.idiag_dport = htons(destinationPort);
  putAddress(source, request.body.id.idiag_src);
  putAddress(destination, request.body.id.idiag_dst);
  request.body.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
  request.body.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  std::optional<uid_t> owner;
  if (::sendto(fd, &request, sizeof(request), 0, reinterpret_cast<sockaddr*>(&kernel), sizeof(kernel)) ==
      static_cast<ssize_t>(sizeof(request))) {
    alignas(nlmsghdr) std::array<char, 8192> reply{};
    const ssize_t length = ::recv(fd, reply.data(), reply.size(), 0);
    const auto* header = reinterpret_cast<const nlmsghdr*>(reply.data());
    if (length > 0 && NLMSG_OK(header, static_cast<unsigned>(length)) && header->nlmsg_type == SOCK_DIAG_BY_FAMILY &&
        header->nlmsg_len >= NLMSG_LENGTH(sizeof(inet_diag_msg))) {
      owner = static_cast<const inet_diag_msg*>(NLMSG_DATA(header))->idiag_uid;
    }
  }
  ::close(fd);
  return owner;
}

// The address as /proc/net/tcp writes it: each 32-bit word in the kernel's (here little-endian) order.
std::string procAddress(const asio::ip::address& address, std::uint16_t port) {
  std::array<__be32, 4> words{};
  putAddress(address, words.data());
  std::string text;
  char piece[16];
  for (std::size_t i = 0; i < (address.is_v4() ? 1u : 4u); ++i) {
    std::snprintf(piece, sizeof(piece), "%08X", static_cast<unsigned>(words[i]));
    text += piece;
  }
  std::snprintf(piece, sizeof(piece), ":%04X", static_cast<unsigned>(port));
  return text + piece;
}

std::optional<uid_t> readProcNet(const asio::ip::address& source, std::uint16_t sourcePort,
                                 const asio::ip::address& destination, std::uint16_t destinationPort) {
  std::ifstream table(source.is_v4() ? "/proc/net/tcp" : "/proc/net/tcp6");
  const std::string wantedLocal = procAddress(source, sourcePort);
  const std::string wantedRemote = procAddress(destination, destinationPort);
  std::string line;
  std::getline(table, line);  // the heading
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, localEnd, remoteEnd, state, queues, timer, retransmits;
    long uid = -1;
    if (!(fields >> slot >> localEnd >> remoteEnd >> state >> queues >> timer >> retransmits >> uid)) continue;
    if (localEnd == wantedLocal && remoteEnd == wantedRemote && uid >= 0) return static_cast<uid_t>(uid);
  }
  return std::nullopt;
}

}  // namespace

bool isLocalPeer(const asio::ip::tcp::endpoint& remote, const asio::ip::tcp::endpoint& local) {
  const auto address = plain(remote.address());
  return address.is_loopback() || address == plain(local.address());
}

std::optional<uid_t> localPeerOwner(const asio::ip::tcp::endpoint& remote, const asio::ip::tcp::endpoint& local) {
  const auto source = plain(remote.address());
  const auto destination = plain(local.address());
  if (const auto owner = askSockDiag(source, remote.port(), destination, local.port())) return owner;
  return readProcNet(source, remote.port(), destination, local.port());
}

std::optional<uid_t> localPeerOwnerFromProcNet(const asio::ip::tcp::endpoint& remote, const asio::ip::tcp::endpoint& local) {
  return readProcNet(plain(remote.address()), remote.port(), plain(local.address()), local.port());
}

}  // namespace transport
