#include "platform/Log.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Points standard output at a pipe, read by a thread of its own, until finish().
class StdoutCapture {
 public:
  StdoutCapture() {
    std::fflush(stdout);
    int ends[2];
    if (::pipe(ends) != 0) throw std::runtime_error("pipe failed");
    readEnd_ = ends[0];
    saved_ = ::dup(STDOUT_FILENO);
    ::dup2(ends[1], STDOUT_FILENO);
    ::close(ends[1]);
    reader_ = std::thread([this] {
      char buffer[65536];
      for (;;) {
        const ssize_t got = ::read(readEnd_, buffer, sizeof(buffer));
        if (got <= 0) break;
        text_.append(buffer, static_cast<std::size_t>(got));
      }
    });
  }
  ~StdoutCapture() { finish(); }

  std::string finish() {
    if (saved_ >= 0) {
      ::dup2(saved_, STDOUT_FILENO);  // closes the pipe's last write end: the reader sees EOF
      ::close(saved_);
      saved_ = -1;
      reader_.join();
      ::close(readEnd_);
    }
    return text_;
  }

 private:
  int readEnd_ = -1;
  int saved_ = -1;
  std::thread reader_;
  std::string text_;
};

// Lines longer than the pipe's atomic write size (PIPE_BUF), so that only the logger's own
// serialisation keeps them whole.
TEST(Log, LinesOfManyThreadsAtOnceAreNeverInterleaved) {
  constexpr int threads = 8;
  constexpr int linesPerThread = 200;
  constexpr std::size_t payload = 3 * PIPE_BUF;

  platform::setLogSink({});
  StdoutCapture capture;
  std::vector<std::thread> writers;
  for (int t = 0; t < threads; ++t) {
    writers.emplace_back([t] {
      const std::string body(payload, static_cast<char>('a' + t));
      for (int i = 0; i < linesPerThread; ++i) {
        platform::log("[T" + std::to_string(t) + "] " + std::to_string(i) + " " + body);
      }
    });
  }
  for (auto& writer : writers) writer.join();

  std::istringstream lines(capture.finish());
  std::string line;
  std::vector<int> next(threads, 0);
  int count = 0;
  while (std::getline(lines, line)) {
    ++count;
    ASSERT_GE(line.size(), 4u);
    ASSERT_EQ(line.substr(0, 2), "[T") << line.substr(0, 40);
    const int t = line[2] - '0';
    ASSERT_TRUE(t >= 0 && t < threads) << line.substr(0, 40);
    const std::string expected = "[T" + std::to_string(t) + "] " + std::to_string(next[t]) + " " +
                                 std::string(payload, static_cast<char>('a' + t));
    ASSERT_EQ(line, expected) << "line " << count << " is not whole";
    ++next[t];
  }
  EXPECT_EQ(count, threads * linesPerThread);
}

TEST(Log, ASinkTakesTheLinesAndAnEmptySinkRestoresStandardOutput) {
  StdoutCapture capture;
  std::vector<std::string> seen;
  platform::setLogSink([&](std::string_view line) { seen.emplace_back(line); });
  platform::log("[Test] to the sink");
  platform::setLogSink({});
  platform::log("[Test] to standard output");
  EXPECT_EQ(capture.finish(), "[Test] to standard output\n");
  EXPECT_EQ(seen, (std::vector<std::string>{"[Test] to the sink"}));
}

}  // namespace
