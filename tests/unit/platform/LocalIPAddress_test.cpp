#include "platform/LocalIPAddress.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

struct Interface {
  std::string name;
  unsigned flags;
  int family;  // AF_INET, AF_INET6 or AF_UNSPEC for an entry without an address
  std::string address;
};

constexpr unsigned upRunning = IFF_UP | IFF_RUNNING;

// An interface list laid out as getifaddrs gives it, owned by the test.
class InterfaceList {
 public:
  explicit InterfaceList(const std::vector<Interface>& interfaces) {
    entries_.resize(interfaces.size());
    for (std::size_t i = 0; i < interfaces.size(); ++i) {
      const Interface& in = interfaces[i];
      ifaddrs& entry = entries_[i];
      names_.push_back(in.name);
      entry.ifa_name = names_.back().data();
      entry.ifa_flags = in.flags;
      entry.ifa_next = i + 1 < interfaces.size() ? &entries_[i + 1] : nullptr;
      auto& storage = addresses_.emplace_back();
      if (in.family == AF_INET) {
        auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
        v4->sin_family = AF_INET;
        inet_pton(AF_INET, in.address.c_str(), &v4->sin_addr);
        entry.ifa_addr = reinterpret_cast<sockaddr*>(v4);
      } else if (in.family == AF_INET6) {
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
        v6->sin6_family = AF_INET6;
        inet_pton(AF_INET6, in.address.c_str(), &v6->sin6_addr);
        entry.ifa_addr = reinterpret_cast<sockaddr*>(v6);
      }
    }
  }
  ifaddrs* head() { return entries_.empty() ? nullptr : &entries_.front(); }

 private:
  std::vector<ifaddrs> entries_;
  std::deque<std::string> names_;
  std::deque<sockaddr_storage> addresses_;
};

struct Case {
  const char* what;
  std::vector<Interface> interfaces;
  const char* expected;
};

class LocalIPAddressTest : public ::testing::TestWithParam<Case> {
 protected:
  void TearDown() override { LocalIPAddress::setInterfaceFunctions({}, {}); }
};

TEST_P(LocalIPAddressTest, PicksTheLastUpRunningIPv4LanInterface) {
  InterfaceList list(GetParam().interfaces);
  int frees = 0;
  ifaddrs* freed = nullptr;
  LocalIPAddress::setInterfaceFunctions(
      [&](ifaddrs** out) {
        *out = list.head();
        return 0;
      },
      [&](ifaddrs* head) {
        ++frees;
        freed = head;
      });
  EXPECT_EQ(LocalIPAddress::current(), GetParam().expected);
  EXPECT_EQ(frees, 1);
  EXPECT_EQ(freed, list.head());
}

INSTANTIATE_TEST_SUITE_P(
    Interfaces, LocalIPAddressTest,
    ::testing::Values(
        Case{"no interfaces", {}, "Not found"},
        Case{"loopback only", {{"lo", upRunning | IFF_LOOPBACK, AF_INET, "127.0.0.1"}}, "Not found"},
        Case{"wired, predictable name",
             {{"lo", upRunning | IFF_LOOPBACK, AF_INET, "127.0.0.1"}, {"enp0s31f6", upRunning, AF_INET, "192.168.1.20"}},
             "192.168.1.20"},
        Case{"classic wired name", {{"eth0", upRunning, AF_INET, "10.0.0.7"}}, "10.0.0.7"},
        Case{"wireless and wired: the later one wins",
             {{"wlp3s0", upRunning, AF_INET, "192.168.1.30"}, {"eth0", upRunning, AF_INET, "192.168.1.31"}},
             "192.168.1.31"},
        Case{"wired and wireless: the later one wins",
             {{"enp2s0", upRunning, AF_INET, "192.168.1.40"}, {"wlan0", upRunning, AF_INET, "192.168.1.41"}},
             "192.168.1.41"},
        Case{"tunnels, bridges and containers are never taken",
             {{"docker0", upRunning, AF_INET, "172.17.0.1"}, {"virbr0", upRunning, AF_INET, "192.168.122.1"},
              {"tun0", upRunning, AF_INET, "10.8.0.2"}, {"br-1a2b", upRunning, AF_INET, "172.18.0.1"},
              {"em1", upRunning, AF_INET, "10.1.1.1"}},
             "Not found"},
        Case{"up but not running (cable unplugged)", {{"eth0", IFF_UP, AF_INET, "10.0.0.9"}}, "Not found"},
        Case{"running but down", {{"eth0", IFF_RUNNING, AF_INET, "10.0.0.9"}}, "Not found"},
        Case{"loopback flag on a LAN name", {{"eth0", upRunning | IFF_LOOPBACK, AF_INET, "10.0.0.9"}}, "Not found"},
        Case{"other flags do not matter", {{"wlan0", upRunning | IFF_BROADCAST | IFF_MULTICAST, AF_INET, "10.2.0.3"}},
             "10.2.0.3"},
        Case{"IPv6 only", {{"enp0s3", upRunning, AF_INET6, "fe80::1"}}, "Not found"},
        Case{"an entry without an address is skipped",
             {{"eth0", upRunning, AF_INET, "10.0.0.5"}, {"eth1", upRunning, AF_UNSPEC, ""}}, "10.0.0.5"}),
    [](const ::testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

TEST(LocalIPAddress, FailedInterfaceListReadsNotFoundAndFreesNothing) {
  int frees = 0;
  LocalIPAddress::setInterfaceFunctions([](ifaddrs**) { return -1; }, [&](ifaddrs*) { ++frees; });
  EXPECT_EQ(LocalIPAddress::current(), "Not found");
  EXPECT_EQ(frees, 0);
  LocalIPAddress::setInterfaceFunctions({}, {});
}

TEST(LocalIPAddress, SystemListGivesAnAddressOrNotFound) {
  const std::string address = LocalIPAddress::current();
  in_addr parsed{};
  EXPECT_TRUE(address == "Not found" || inet_pton(AF_INET, address.c_str(), &parsed) == 1) << address;
}

}  // namespace
