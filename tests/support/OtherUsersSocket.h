#pragma once

#include <sys/types.h>

#include <cstdint>

// A TCP connection to 127.0.0.1:port made by a child process running as another user (nobody), kept
// open until this object goes. Only root can become another user: elsewhere it is unavailable.
class OtherUsersSocket {
 public:
  static constexpr uid_t uid = 65534;

  explicit OtherUsersSocket(std::uint16_t port);
  ~OtherUsersSocket();
  OtherUsersSocket(const OtherUsersSocket&) = delete;
  OtherUsersSocket& operator=(const OtherUsersSocket&) = delete;

  bool unavailable() const { return unavailable_; }
  bool connected() const { return connected_; }
  // Whether the server closed the connection within the timeout (the child saw the end of stream).
  bool closedByServer(int timeoutMilliseconds);

 private:
  pid_t pid_ = -1;
  int leave_[2] = {-1, -1};
  int report_ = -1;
  bool unavailable_ = false;
  bool connected_ = false;
};
