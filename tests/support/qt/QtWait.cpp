#include "support/qt/QtWait.h"

#include "support/FakeMainQueue.h"

#include <QCoreApplication>
#include <QThread>

bool processEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(1);
  }
  return true;
}

bool settleUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  return processEventsUntil([&] {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return done();
  }, timeout);
}

bool settleUntil(FakeMainQueue& queue, const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  return settleUntil([&] {
    queue.drain();
    return done();
  }, timeout);
}
