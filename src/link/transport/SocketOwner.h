#pragma once

#include <boost/asio/ip/tcp.hpp>

#include <optional>
#include <sys/types.h>

namespace transport {

// Whether a peer is on this computer: a loopback address, or the very address it reached us on.
bool isLocalPeer(const boost::asio::ip::tcp::endpoint& remote, const boost::asio::ip::tcp::endpoint& local);

// The user owning the peer's socket of a TCP connection on this computer: the socket whose own end is
// `remote` and whose far end is `local`, our end. Read through the kernel's socket diagnostics
// (NETLINK_SOCK_DIAG), else /proc/net/tcp and tcp6. Absent when neither knows the socket.
std::optional<uid_t> localPeerOwner(const boost::asio::ip::tcp::endpoint& remote,
                                    const boost::asio::ip::tcp::endpoint& local);

// The same from /proc/net/tcp and tcp6 alone, where the kernel has no socket diagnostics.
std::optional<uid_t> localPeerOwnerFromProcNet(const boost::asio::ip::tcp::endpoint& remote,
                                               const boost::asio::ip::tcp::endpoint& local);

}  // namespace transport
