// One approved address tries to use up the server: 300 connections from 127.0.0.1, each starting 15
// incoming files that never end. Prints the descriptors the server holds afterwards (its accepted
// sockets and open files) and how long a phone from another address (127.0.0.2) then takes to be
// greeted. Log lines go to a sink that drops them.
#include "platform/Log.h"
#include "support/FakeServices.h"
#include "support/LoopbackServer.h"
#include "support/PhoneClient.h"
#include "support/TemporaryHome.h"
#include "support/WebSocketServerProbe.h"

#include <boost/json/serialize.hpp>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t connections = 300;
constexpr std::size_t startsPerConnection = 15;

// Established sockets whose local port is the server's: the server's side of each connection.
std::size_t serverSockets(std::uint16_t port) {
  std::size_t count = 0;
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    std::ifstream in(table);
    std::string line;
    std::getline(in, line);
    char wanted[8];
    std::snprintf(wanted, sizeof(wanted), ":%04X", static_cast<unsigned>(port));
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string slot, local, remote, state;
      fields >> slot >> local >> remote >> state;
      if (local.ends_with(wanted) && state == "01") ++count;
    }
  }
  return count;
}

// Descriptors of this process open on files in `folder`.
std::size_t filesOpenIn(const std::filesystem::path& folder) {
  std::size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const auto target = std::filesystem::read_symlink(entry.path(), error);
    if (!error && target.native().starts_with(folder.native())) ++count;
  }
  return count;
}

}  // namespace

int main() {
  rlimit limit{};
  ::getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = limit.rlim_max;
  ::setrlimit(RLIMIT_NOFILE, &limit);
  platform::setLogSink([](std::string_view) {});

  TemporaryHome home;
  FakeServices fakes;
  const auto downloads = TemporaryHome::current() / "Downloads";
  fakes.hostInfo.setDownloadsFolder(downloads);
  LoopbackServer server(fakes);
  fakes.defaults.setStringList("approvedPhones", {"127.0.0.1", "127.0.0.2"});
  if (!server.start()) return 1;

  std::vector<std::unique_ptr<PhoneClient>> phones;
  std::size_t greeted = 0;
  std::size_t starts = 0;
  const auto floodBegin = Clock::now();
  for (std::size_t i = 0; i < connections; ++i) {
    auto phone = std::make_unique<PhoneClient>();
    if (phone->connect(server.port()) && phone->receive()) {
      ++greeted;
      for (std::size_t file = 0; file < startsPerConnection; ++file) {
        const std::string name = std::to_string(i) + "-" + std::to_string(file) + ".bin";
        if (phone->sendText(boost::json::serialize(
                boost::json::object{{"action", "file_transfer_start"}, {"fileName", name}, {"fileSize", 1000}}))) {
          ++starts;
        }
      }
    }
    phones.push_back(std::move(phone));
  }
  server.waitForHandOvers(starts, std::chrono::seconds(60));
  const double floodSeconds = std::chrono::duration<double>(Clock::now() - floodBegin).count();

  const std::size_t sockets = serverSockets(server.port());
  const std::size_t files = filesOpenIn(downloads);
  const auto begin = Clock::now();
  PhoneClient other;
  const bool otherGreeted = other.connect(server.port(), "127.0.0.2") && other.receive();
  const double greetMs = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();

  std::printf("flood: %zu connections from 127.0.0.1 in %.2f s, %zu admitted, %zu file starts handled\n",
              connections, floodSeconds, greeted, starts);
  std::printf("server descriptors afterwards: %zu connection sockets + %zu open files (+1 listener) = %zu "
              "(incoming file sessions: %zu)\n",
              sockets, files, sockets + files + 1, WebSocketServerProbe::incomingFileSessionCount(server.server()));
  std::printf("phone from 127.0.0.2: %s in %.2f ms\n", otherGreeted ? "greeted" : "NOT greeted", greetMs);
  return otherGreeted ? 0 : 1;
}
