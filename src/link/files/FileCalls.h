#pragma once

#include <sys/types.h>

#include <cstddef>

// The system calls through which incoming files are written, replaceable so that tests can make a
// write fail the way a full disk does. Set only by tests, before any transfer; the server queue reads it.
struct FileCalls {
  ssize_t (*write)(int fd, const void* bytes, std::size_t count);

  // The calls in use: the system's own unless a test put others in place.
  static FileCalls& current();
};
