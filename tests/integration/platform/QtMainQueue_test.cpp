#include "platform/linux/QtMainQueue.h"

#include "support/qt/QtWait.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

TEST(QtMainQueue, RunsWorkFromAnotherThreadInOrderOnTheMainThread) {
  platform::QtMainQueue queue;
  std::vector<int> order;  // touched on the main thread only
  std::atomic<int> offMainThread{0};
  constexpr int count = 500;

  std::thread producer([&] {
    for (int i = 0; i < count; ++i) {
      queue.async([&, i] {
        if (QThread::currentThread() != QCoreApplication::instance()->thread()) ++offMainThread;
        order.push_back(i);
      });
    }
  });
  producer.join();

  ASSERT_TRUE(processEventsUntil([&] { return order.size() == count; }));
  EXPECT_EQ(offMainThread.load(), 0);
  for (int i = 0; i < count; ++i) ASSERT_EQ(order[i], i);
}

TEST(QtMainQueue, AsyncAfterWaitsForItsDelayAndLetsEarlierWorkPass) {
  platform::QtMainQueue queue;
  std::vector<std::string> events;
  std::chrono::steady_clock::time_point handedOver;
  std::chrono::steady_clock::time_point ran;
  bool onMainThread = false;

  std::thread producer([&] {
    handedOver = std::chrono::steady_clock::now();
    queue.asyncAfter(200ms, [&] {
      ran = std::chrono::steady_clock::now();
      onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
      events.push_back("delayed");
    });
    queue.async([&] { events.push_back("at once"); });
  });
  producer.join();

  ASSERT_TRUE(processEventsUntil([&] { return events.size() == 2; }));
  EXPECT_EQ(events, (std::vector<std::string>{"at once", "delayed"}));
  EXPECT_TRUE(onMainThread);
  EXPECT_GE(ran - handedOver, 200ms);
}

TEST(QtMainQueue, DelayedWorkRunsInTheOrderOfItsDeadlines) {
  platform::QtMainQueue queue;
  std::vector<int> order;
  queue.asyncAfter(150ms, [&] { order.push_back(150); });
  queue.asyncAfter(0ms, [&] { order.push_back(0); });
  queue.asyncAfter(50ms, [&] { order.push_back(50); });
  ASSERT_TRUE(processEventsUntil([&] { return order.size() == 3; }));
  EXPECT_EQ(order, (std::vector<int>{0, 50, 150}));
}

}  // namespace
