#include "link/WebSocketServer.h"
#include "support/FakeServices.h"
#include "support/WebSocketServerProbe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(WebSocketServerStart, InvalidPortIsReportedAndNothingListens) {
  FakeServices fakes;
  const auto server = WebSocketServerProbe::make();
  std::vector<std::string> statuses;
  server->onStatusChange = [&](const std::string& status) { statuses.push_back(status); };
  fakes.defaults.setInteger("port", 70000);
  server->start();  // reported on the caller's thread, before start() returns
  EXPECT_EQ(statuses, std::vector<std::string>{"invalid port"});
  fakes.mainQueue.drain();
}

}  // namespace
