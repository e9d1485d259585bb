#include "platform/linux/LinuxSystemActions.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QMetaObject>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace platform {

namespace {

// Sends the call without waiting and answers on the main thread with the error, if any.
void callAsync(const QDBusConnection& bus, const QDBusMessage& message,
               std::function<void(std::optional<QString> error)> answer) {
  if (!bus.isConnected()) {
    // A call on a bus we never reached fails at once, and its watcher would never signal.
    const QString error = bus.lastError().isValid()
                              ? bus.lastError().name() + QStringLiteral(": ") + bus.lastError().message()
                              : QStringLiteral("not connected to the bus");
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [answer = std::move(answer), error] { answer(error); },
        Qt::QueuedConnection);
    return;
  }
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message));
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                   [answer = std::move(answer)](QDBusPendingCallWatcher* finished) {
                     const QDBusPendingReply<> reply = *finished;
                     finished->deleteLater();
                     if (reply.isError()) {
                       answer(reply.error().name() + QStringLiteral(": ") + reply.error().message());
                     } else {
                       answer(std::nullopt);
                     }
                   });
}

const QString logind = QStringLiteral("org.freedesktop.login1");

}  // namespace

void LinuxSystemActions::lockScreen(Completion done) {
  // The caller's own session; logind reports success even where no screen locker listens.
  const QDBusMessage lock = QDBusMessage::createMethodCall(
      logind, QStringLiteral("/org/freedesktop/login1/session/auto"),
      QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Lock"));
  callAsync(
      systemBus_, lock, [sessionBus = sessionBus_, done = std::move(done)](std::optional<QString> error) {
        if (!error) {
          done(std::nullopt);
          return;
        }
        const QDBusMessage fallback = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
            QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("Lock"));
        callAsync(sessionBus, fallback, [done, first = *error](std::optional<QString> second) {
          if (!second) {
            done(std::nullopt);
          } else {
            done(("logind: " + first + "; screen saver: " + *second).toStdString());
          }
        });
      });
}

void LinuxSystemActions::sleep(Completion done) {
  QDBusMessage suspend = QDBusMessage::createMethodCall(logind, QStringLiteral("/org/freedesktop/login1"),
                                                        QStringLiteral("org.freedesktop.login1.Manager"),
                                                        QStringLiteral("Suspend"));
  suspend << false;  // not interactive: no authentication prompt
  callAsync(systemBus_, suspend, [done = std::move(done)](std::optional<QString> error) {
    if (error) {
      done(("logind: " + *error).toStdString());
    } else {
      done(std::nullopt);
    }
  });
}

}  // namespace platform
