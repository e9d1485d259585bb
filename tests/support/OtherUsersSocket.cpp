#include "support/OtherUsersSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

OtherUsersSocket::OtherUsersSocket(std::uint16_t port) {
  if (::geteuid() != 0) {
    unavailable_ = true;
    return;
  }
  int report[2];
  if (::pipe(report) != 0 || ::pipe(leave_) != 0) return;
  pid_ = ::fork();
  if (pid_ == 0) {
    // Only async-signal-safe calls from here: the parent has threads. The child writes 'c' once
    // connected and 'e' when the server ends the connection.
    ::close(report[0]);
    ::close(leave_[1]);
    if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0) ::_exit(2);
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) ::_exit(3);
    if (::write(report[1], "c", 1) != 1) ::_exit(4);
    pollfd watched[2] = {{fd, POLLIN, 0}, {leave_[0], POLLIN, 0}};
    while (::poll(watched, 2, -1) >= 0) {
      if (watched[1].revents != 0) break;
      char byte;
      if (watched[0].revents != 0 && ::read(fd, &byte, 1) <= 0) {
        if (::write(report[1], "e", 1) != 1) ::_exit(4);
        watched[0].fd = -1;
      }
    }
    ::_exit(0);
  }
  ::close(report[1]);
  ::close(leave_[0]);
  report_ = report[0];
  char byte = 0;
  connected_ = ::read(report_, &byte, 1) == 1 && byte == 'c';
}

OtherUsersSocket::~OtherUsersSocket() {
  if (pid_ <= 0) return;
  ::close(leave_[1]);
  ::close(report_);
  int status = 0;
  ::waitpid(pid_, &status, 0);
}

bool OtherUsersSocket::closedByServer(int timeoutMilliseconds) {
  pollfd watched{report_, POLLIN, 0};
  char byte = 0;
  return ::poll(&watched, 1, timeoutMilliseconds) == 1 && ::read(report_, &byte, 1) == 1 && byte == 'e';
}
