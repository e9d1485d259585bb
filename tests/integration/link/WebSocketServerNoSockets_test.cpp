#include "link/WebSocketServer.h"
#include "support/FakeServices.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// While it exists, this process can open no further descriptor.
class DescriptorsExhausted {
 public:
  DescriptorsExhausted() {
    getrlimit(RLIMIT_NOFILE, &original_);
    rlimit lowered = original_;
    lowered.rlim_cur = 256;
    setrlimit(RLIMIT_NOFILE, &lowered);
    for (int fd = dup(STDIN_FILENO); fd >= 0; fd = dup(STDIN_FILENO)) fillers_.push_back(fd);
  }
  ~DescriptorsExhausted() {
    for (const int fd : fillers_) close(fd);
    setrlimit(RLIMIT_NOFILE, &original_);
  }

 private:
  rlimit original_{};
  std::vector<int> fillers_;
};

// No socket can be made at all: "error: " and the reason, on the caller's thread, and no retry.
TEST(WebSocketServerNoSockets, ListenerThatCannotBeCreatedReportsError) {
  FakeServices fakes;
  LogCapture log;
  LoopbackServer server(fakes);
  const std::string error = "error: Too many open files";

  {  // the very first socket of the server queue, which also sets up its reactor
    DescriptorsExhausted exhausted;
    server.server().start();
  }
  EXPECT_EQ(server.statuses(), std::vector<std::string>{error});

  // Later, once the queue has sockets of its own: the listening socket itself cannot be opened.
  ASSERT_TRUE(server.start());
  server.server().stop();
  ASSERT_TRUE(server.waitForStatus("stopped"));
  {
    DescriptorsExhausted exhausted;
    server.server().start();
  }
  EXPECT_EQ(server.statuses().back(), error);
  fakes.mainQueue.drain();
  EXPECT_TRUE(fakes.mainQueue.delays().empty());
}

}  // namespace
