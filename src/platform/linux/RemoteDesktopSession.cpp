#include "platform/linux/RemoteDesktopSession.h"

#include "platform/Log.h"

#include <QDBusError>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include <memory>

namespace platform {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString remoteDesktop = QStringLiteral("org.freedesktop.portal.RemoteDesktop");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString sessionInterface = QStringLiteral("org.freedesktop.portal.Session");

constexpr uint keyboardAndPointer = 3;
constexpr uint persistWhileRunning = 1;  // the permission lasts until Tessaro ends
constexpr int callTimeoutMs = 5000;
// Inputs kept while the desktop asks the user; more than a phone types in the time it takes.
constexpr std::size_t maxWaiting = 4096;

// Portal response codes.
constexpr uint responseSuccess = 0;
constexpr uint responseCancelled = 1;

void logUnavailable(const QString& reason) {
  platform::log("Remote input unavailable: " + reason.toStdString());
}

QString reasonOf(const QDBusError& error) {
  switch (error.type()) {
    case QDBusError::Disconnected:
      return QStringLiteral("no session bus");
    case QDBusError::ServiceUnknown:
      return QStringLiteral("no desktop portal (org.freedesktop.portal.Desktop) on the session bus");
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
    case QDBusError::UnknownProperty:
      return QStringLiteral("the desktop portal offers no remote desktop (org.freedesktop.portal.RemoteDesktop)");
    default:
      return QStringLiteral("the desktop portal answered ") + error.name() + QStringLiteral(": ") + error.message();
  }
}

// The session handle comes as a string in the portal's Response, an object path elsewhere.
QString pathOf(const QVariant& value) {
  if (value.metaType() == QMetaType::fromType<QDBusObjectPath>()) {
    return value.value<QDBusObjectPath>().path();
  }
  return value.toString();
}

}  // namespace

RemoteDesktopSession::RemoteDesktopSession(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {}

void RemoteDesktopSession::deliver(PortalInput input) {
  if (declined_) {
    logUnavailable(QStringLiteral("the user declined remote control of this desktop (restart Tessaro to be asked again)"));
    return;
  }
  if (state_ == State::started) {
    if (allows(input.device)) {
      send(input);
    } else {
      logUnavailable(input.device == PortalInput::Device::keyboard
                         ? QStringLiteral("the desktop allowed no keyboard input")
                         : QStringLiteral("the desktop allowed no pointer input"));
    }
    return;
  }
  if (waiting_.size() >= maxWaiting) {
    logUnavailable(QStringLiteral("still waiting for the desktop to allow remote control"));
    return;
  }
  waiting_.push_back(std::move(input));
  if (state_ == State::idle) begin();
}

QString RemoteDesktopSession::nextToken() { return QStringLiteral("tessaro%1").arg(++counter_); }

// The portal names a request's object after the caller's unique bus name and the token, so that the
// caller can subscribe to its Response before making the call and never miss it.
QString RemoteDesktopSession::requestPath(const QString& token) const {
  QString sender = bus_.baseService();
  sender.remove(0, sender.startsWith(QLatin1Char(':')) ? 1 : 0);
  sender.replace(QLatin1Char('.'), QLatin1Char('_'));
  return portalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

void RemoteDesktopSession::begin() {
  devices_ = 0;
  session_.clear();
  QDBusMessage get = QDBusMessage::createMethodCall(portalService, portalPath,
                                                    QStringLiteral("org.freedesktop.DBus.Properties"),
                                                    QStringLiteral("Get"));
  get << remoteDesktop << QStringLiteral("version");
  const QDBusMessage reply = bus_.call(get, QDBus::Block, callTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage) {
    fail(reasonOf(QDBusError(reply)));
    return;
  }
  version_ = reply.arguments().value(0).value<QDBusVariant>().variant().toUInt();

  state_ = State::creating;
  const QString token = nextToken();
  QVariantMap options{{QStringLiteral("handle_token"), token}, {QStringLiteral("session_handle_token"), nextToken()}};
  request(token, QStringLiteral("CreateSession"), {options});
}

void RemoteDesktopSession::request(const QString& token, const QString& method, const QVariantList& arguments) {
  unsubscribeRequest();
  pendingRequest_ = requestPath(token);
  bus_.connect(portalService, pendingRequest_, requestInterface, QStringLiteral("Response"), this,
               SLOT(onResponse(uint, QVariantMap, QDBusMessage)));
  QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, remoteDesktop, method);
  call.setArguments(arguments);
  const QDBusMessage reply = bus_.call(call, QDBus::Block, callTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage) {
    fail(reasonOf(QDBusError(reply)));
    return;
  }
  // A portal older than the predictable request paths names another object: follow it.
  const QString handle = reply.arguments().value(0).value<QDBusObjectPath>().path();
  if (!handle.isEmpty() && handle != pendingRequest_) {
    unsubscribeRequest();
    pendingRequest_ = handle;
    bus_.connect(portalService, pendingRequest_, requestInterface, QStringLiteral("Response"), this,
                 SLOT(onResponse(uint, QVariantMap, QDBusMessage)));
  }
}

void RemoteDesktopSession::unsubscribeRequest() {
  if (pendingRequest_.isEmpty()) return;
  bus_.disconnect(portalService, pendingRequest_, requestInterface, QStringLiteral("Response"), this,
                  SLOT(onResponse(uint, QVariantMap, QDBusMessage)));
  pendingRequest_.clear();
}

void RemoteDesktopSession::onResponse(uint response, const QVariantMap& results, const QDBusMessage& message) {
  if (message.path() != pendingRequest_) return;
  unsubscribeRequest();
  if (response == responseCancelled && state_ == State::starting) {
    declined_ = true;
    fail(QStringLiteral("the user declined remote control of this desktop"));
    return;
  }
  if (response != responseSuccess) {
    fail(QStringLiteral("the desktop portal refused the remote desktop session (response %1)").arg(response));
    return;
  }

  switch (state_) {
    case State::creating: {
      session_ = pathOf(results.value(QStringLiteral("session_handle")));
      if (session_.isEmpty()) {
        fail(QStringLiteral("the desktop portal created no session"));
        return;
      }
      bus_.connect(portalService, session_, sessionInterface, QStringLiteral("Closed"), this,
                   SLOT(onClosed(QDBusMessage)));
      state_ = State::selecting;
      const QString token = nextToken();
      QVariantMap options{{QStringLiteral("handle_token"), token}, {QStringLiteral("types"), keyboardAndPointer}};
      if (version_ >= 2) {
        options.insert(QStringLiteral("persist_mode"), persistWhileRunning);
        if (!restoreToken_.isEmpty()) options.insert(QStringLiteral("restore_token"), restoreToken_);
      }
      request(token, QStringLiteral("SelectDevices"), {QVariant::fromValue(QDBusObjectPath(session_)), options});
      break;
    }
    case State::selecting: {
      state_ = State::starting;
      const QString token = nextToken();
      const QVariantMap options{{QStringLiteral("handle_token"), token}};
      request(token, QStringLiteral("Start"),
              {QVariant::fromValue(QDBusObjectPath(session_)), QString(), options});
      break;
    }
    case State::starting: {
      devices_ = results.value(QStringLiteral("devices"), keyboardAndPointer).toUInt();
      const QString restore = results.value(QStringLiteral("restore_token")).toString();
      if (!restore.isEmpty()) restoreToken_ = restore;
      state_ = State::started;
      while (!waiting_.empty()) {
        const PortalInput input = std::move(waiting_.front());
        waiting_.pop_front();
        deliver(input);
      }
      break;
    }
    case State::idle:
    case State::started:
      break;
  }
}

void RemoteDesktopSession::onClosed(const QDBusMessage& message) {
  if (message.path() != session_) return;
  bus_.disconnect(portalService, session_, sessionInterface, QStringLiteral("Closed"), this,
                  SLOT(onClosed(QDBusMessage)));
  const bool wasStarted = state_ == State::started;
  session_.clear();
  devices_ = 0;
  if (wasStarted) {
    state_ = State::idle;  // the next input starts a new session
  } else {
    fail(QStringLiteral("the desktop closed the remote desktop session before it started"));
  }
}

void RemoteDesktopSession::fail(const QString& reason) {
  unsubscribeRequest();
  if (!session_.isEmpty()) {
    bus_.disconnect(portalService, session_, sessionInterface, QStringLiteral("Closed"), this,
                    SLOT(onClosed(QDBusMessage)));
    // A session created but never started is ours to close.
    bus_.asyncCall(QDBusMessage::createMethodCall(portalService, session_, sessionInterface, QStringLiteral("Close")));
    session_.clear();
  }
  state_ = State::idle;
  // Each input that waited is reported once; when none did, the input that asked is among them.
  const std::size_t count = waiting_.size();
  waiting_.clear();
  for (std::size_t i = 0; i < count; ++i) logUnavailable(reason);
}

bool RemoteDesktopSession::allows(PortalInput::Device device) const {
  return (devices_ & static_cast<uint>(device)) != 0;
}

void RemoteDesktopSession::send(const PortalInput& input) {
  struct Outcome {
    PortalInput input;
    QString session;
    std::size_t unanswered;
    std::size_t failed = 0;
    QDBusError error;
  };
  auto outcome = std::make_shared<Outcome>(Outcome{input, session_, input.steps.size(), 0, QDBusError()});
  const QVariant session = QVariant::fromValue(QDBusObjectPath(session_));
  for (const PortalInput::Step& step : input.steps) {
    QDBusMessage call;
    switch (step.kind) {
      case PortalInput::Step::Kind::keysym:
        call = QDBusMessage::createMethodCall(portalService, portalPath, remoteDesktop,
                                              QStringLiteral("NotifyKeyboardKeysym"));
        call.setArguments({session, QVariantMap(), step.code, step.state});
        break;
      case PortalInput::Step::Kind::pointerMotion:
        call = QDBusMessage::createMethodCall(portalService, portalPath, remoteDesktop,
                                              QStringLiteral("NotifyPointerMotion"));
        call.setArguments({session, QVariantMap(), step.dx, step.dy});
        break;
      case PortalInput::Step::Kind::pointerButton:
        call = QDBusMessage::createMethodCall(portalService, portalPath, remoteDesktop,
                                              QStringLiteral("NotifyPointerButton"));
        call.setArguments({session, QVariantMap(), step.code, step.state});
        break;
    }
    // Calls from one connection reach the portal in the order they are sent.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, outcome](QDBusPendingCallWatcher* finished) {
      finished->deleteLater();
      if (finished->isError()) {
        ++outcome->failed;
        outcome->error = finished->error();
      }
      if (--outcome->unanswered > 0 || outcome->failed == 0) return;
      // The desktop closed the session while the input was on its way (its Closed signal came
      // before these answers): an input it took nothing of goes to the next session, once.
      const bool untouched = outcome->failed == outcome->input.steps.size();
      if (untouched && !outcome->input.resent && outcome->session != session_) {
        PortalInput again = std::move(outcome->input);
        again.resent = true;
        deliver(std::move(again));
        return;
      }
      logUnavailable(reasonOf(outcome->error));
    });
  }
}

}  // namespace platform
