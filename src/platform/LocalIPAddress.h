#pragma once

#include <functional>
#include <string>

struct ifaddrs;

// This computer's IPv4 address on the local network, which the user types into the phone.
struct LocalIPAddress {
  // The address of the last interface in system order that is up, running, not loopback, IPv4 and
  // named like a wired or wireless LAN interface ("en…", "eth…", "wl…"); "Not found" when none is.
  static std::string current();

  // Replaces getifaddrs/freeifaddrs, so that tests can hand in interface lists and failures; empty
  // functions restore the system's.
  using GetInterfaces = std::function<int(ifaddrs**)>;
  using FreeInterfaces = std::function<void(ifaddrs*)>;
  static void setInterfaceFunctions(GetInterfaces get, FreeInterfaces release);
};
