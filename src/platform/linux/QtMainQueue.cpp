#include "platform/linux/QtMainQueue.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

namespace platform {

void QtMainQueue::async(std::function<void()> work) {
  QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

void QtMainQueue::asyncAfter(std::chrono::milliseconds delay, std::function<void()> work) {
  // A timer belongs to the thread that starts it: start it from the main thread.
  async([delay, work = std::move(work)]() mutable {
    QTimer::singleShot(delay, QCoreApplication::instance(), std::move(work));
  });
}

}  // namespace platform
