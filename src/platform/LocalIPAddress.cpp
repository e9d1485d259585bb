#include "platform/LocalIPAddress.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <array>
#include <string_view>

namespace {

LocalIPAddress::GetInterfaces& getInterfaces() {
  static LocalIPAddress::GetInterfaces get;
  return get;
}

LocalIPAddress::FreeInterfaces& freeInterfaces() {
  static LocalIPAddress::FreeInterfaces release;
  return release;
}

// Linux names its LAN interfaces by kind: "en…" (predictable names), "eth…" (the classic kernel
// names) and "wl…" (wireless).
bool isLanInterface(std::string_view name) {
  return name.starts_with("en") || name.starts_with("eth") || name.starts_with("wl");
}

constexpr unsigned wantedFlagsMask = IFF_UP | IFF_LOOPBACK | IFF_RUNNING;  // 0x49
constexpr unsigned wantedFlags = IFF_UP | IFF_RUNNING;                      // 0x41

}  // namespace

void LocalIPAddress::setInterfaceFunctions(GetInterfaces get, FreeInterfaces release) {
  getInterfaces() = std::move(get);
  freeInterfaces() = std::move(release);
}

std::string LocalIPAddress::current() {
  std::string result = "Not found";
  ifaddrs* list = nullptr;
  const int status = getInterfaces() ? getInterfaces()(&list) : ::getifaddrs(&list);
  if (status != 0) return result;

  for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    if (entry->ifa_addr == nullptr) continue;
    if ((entry->ifa_flags & wantedFlagsMask) != wantedFlags) continue;
    if (entry->ifa_addr->sa_family != AF_INET) continue;
    if (entry->ifa_name == nullptr || !isLanInterface(entry->ifa_name)) continue;

    // Linux's sockaddr has no sa_len: an AF_INET address is a sockaddr_in.
    std::array<char, NI_MAXHOST> host{};
    if (::getnameinfo(entry->ifa_addr, sizeof(sockaddr_in), host.data(), host.size(), nullptr, 0,
                      NI_NUMERICHOST) == 0) {
      result = host.data();  // no early exit: the last matching interface wins
    }
  }

  if (freeInterfaces()) freeInterfaces()(list);
  else ::freeifaddrs(list);
  return result;
}
