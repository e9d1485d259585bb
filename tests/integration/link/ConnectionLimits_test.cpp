#include "link/WebSocketServer.h"
#include "support/FakeServices.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/PhoneClient.h"
#include "support/TemporaryHome.h"
#include "support/WebSocketServerProbe.h"

#include <boost/json/serialize.hpp>

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/resource.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const std::string tag = "[WebSocketServer] ";

std::size_t openDescriptors() {
  std::size_t count = 0;
  DIR* folder = ::opendir("/proc/self/fd");
  while (const dirent* entry = ::readdir(folder)) count += entry->d_name[0] != '.';
  ::closedir(folder);
  return count - 1;  // the folder's own
}

// What one address can hold of this computer: connections, open files, descriptors.
class ConnectionLimits : public ::testing::Test {
 protected:
  void SetUp() override {
    fakes.defaults.setStringList("approvedPhones", {"127.0.0.1", "127.0.0.2"});
    ASSERT_TRUE(server.start());
  }

  bool greeted(PhoneClient& phone, const std::string& from = "127.0.0.1") {
    return phone.connect(server.port(), from) && phone.receive().has_value();
  }

  std::vector<std::string> refusals() const { return log.linesStartingWith(tag + "Connection 127.0.0.1:"); }

  FakeServices fakes;
  LogCapture log;
  LoopbackServer server{fakes};
};

TEST_F(ConnectionLimits, TheThirtyThirdConnectionOfAnAddressIsClosedAtOnceAndOthersStillGetIn) {
  std::vector<std::unique_ptr<PhoneClient>> phones;
  for (std::size_t i = 0; i < WebSocketServer::maxConnectionsPerAddress; ++i) {
    phones.push_back(std::make_unique<PhoneClient>());
    ASSERT_TRUE(greeted(*phones.back())) << i;
  }
  PhoneClient refused;
  EXPECT_FALSE(greeted(refused));
  EXPECT_TRUE(refused.waitClosed());
  const auto lines = log.linesStartingWith(tag + "Connection 127.0.0.1:" + std::to_string(refused.localPort()));
  EXPECT_EQ(lines, std::vector<std::string>{tag + "Connection 127.0.0.1:" + std::to_string(refused.localPort()) +
                                            " refused: 32 connections from this address are open"});

  PhoneClient other;
  EXPECT_TRUE(greeted(other, "127.0.0.2")) << "another address is let in";
  phones.front()->close();
  ASSERT_TRUE(server.waitForConnections(WebSocketServer::maxConnectionsPerAddress));
  PhoneClient next;
  EXPECT_TRUE(greeted(next)) << "one that left makes room";
}

TEST_F(ConnectionLimits, IncomingFilesAreCappedAcrossAllConnections) {
  fakes.hostInfo.setDownloadsFolder(TemporaryHome::current() / "capped" / "Downloads");
  // Seventeen phones of sixteen starts each: 272 starts, of which 256 may hold a file open.
  std::vector<std::unique_ptr<PhoneClient>> phones;
  std::size_t sent = 0;
  for (std::size_t phone = 0; phone * WebSocketServer::maxIncomingFilesPerConnection <= WebSocketServer::maxIncomingFiles; ++phone) {
    phones.push_back(std::make_unique<PhoneClient>());
    ASSERT_TRUE(greeted(*phones.back()));
    for (std::size_t file = 0; file < WebSocketServer::maxIncomingFilesPerConnection; ++file) {
      const std::string name = std::to_string(phone) + "-" + std::to_string(file) + ".bin";
      ASSERT_TRUE(phones.back()->sendText(boost::json::serialize(boost::json::object{
          {"action", "file_transfer_start"}, {"fileName", name}, {"fileSize", 1}})));
      ++sent;
    }
  }
  ASSERT_TRUE(server.waitForHandOvers(sent, std::chrono::seconds(30)));
  EXPECT_EQ(WebSocketServerProbe::incomingFileSessionCount(server.server()), WebSocketServer::maxIncomingFiles);
  EXPECT_EQ(log.linesStartingWith(tag + "Failed to create file handle: Too many open files").size(),
            sent - WebSocketServer::maxIncomingFiles);
}

TEST_F(ConnectionLimits, WhenDescriptorsRunLowTheLastAreKeptForAnotherAddress) {
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit low = saved;
  low.rlim_cur = openDescriptors() + WebSocketServer::descriptorReserve + 12;
  ASSERT_LE(low.rlim_cur, saved.rlim_max);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);

  std::vector<std::unique_ptr<PhoneClient>> phones;
  bool refused = false;
  while (!refused && phones.size() < WebSocketServer::maxConnectionsPerAddress) {
    phones.push_back(std::make_unique<PhoneClient>());
    refused = !greeted(*phones.back());
  }
  PhoneClient other;
  const bool otherGreeted = greeted(other, "127.0.0.2");
  ::setrlimit(RLIMIT_NOFILE, &saved);

  EXPECT_TRUE(refused) << "the address may not take the last descriptors";
  EXPECT_GT(phones.size(), 1u) << "its first connection is always let in";
  EXPECT_TRUE(log.linesStartingWith(tag + "Connection 127.0.0.1:" + std::to_string(phones.back()->localPort()) +
                                    " refused: few descriptors are left")
                  .size() == 1);
  EXPECT_TRUE(otherGreeted) << "a phone from another address is still greeted";
}

}  // namespace
