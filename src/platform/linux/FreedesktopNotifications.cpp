#include "platform/linux/FreedesktopNotifications.h"

#include "platform/linux/PhoneText.h"
#include "platform/linux/ReplyWindow.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QMetaObject>
#include <QVariantMap>

namespace platform {
namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");
const QString inlineReplyAction = QStringLiteral("inline-reply");
const QString defaultAction = QStringLiteral("default");

QString text(const std::string& value) { return QString::fromStdString(value); }

// Where the server reads the body as markup, a literal "<" would start a tag.
QString escapedForMarkup(QString body) {
  body.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
  body.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
  body.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
  return body;
}

}  // namespace

FreedesktopNotifications::FreedesktopNotifications(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {
  // Naming the service makes QtDBus deliver only signals sent by its current owner.
  bus_.connect(service, path, interface, QStringLiteral("ActionInvoked"), this, SLOT(onActionInvoked(uint, QString)));
  bus_.connect(service, path, interface, QStringLiteral("NotificationReplied"), this,
               SLOT(onNotificationReplied(uint, QString)));
  bus_.connect(service, path, interface, QStringLiteral("NotificationClosed"), this,
               SLOT(onNotificationClosed(uint, uint)));
  watcher_ = new QDBusServiceWatcher(service, bus_, QDBusServiceWatcher::WatchForOwnerChange, this);
  connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this, &FreedesktopNotifications::onOwnerChanged);
  fetchCapabilities();
}

FreedesktopNotifications::~FreedesktopNotifications() {
  for (const auto& window : replyWindows_) {
    if (window) window->deleteLater();
  }
}

void FreedesktopNotifications::onMain(std::function<void()> work) {
  // Always queued, also from the main thread, so that calls from every thread keep their order.
  QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

void FreedesktopNotifications::fetchCapabilities() {
  const auto generation = generation_;
  auto call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("GetCapabilities"));
  auto* watch = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
  connect(watch, &QDBusPendingCallWatcher::finished, this, [this, watch, generation] {
    watch->deleteLater();
    if (generation != generation_) return;
    const QDBusPendingReply<QStringList> reply = *watch;
    // No server: carry on without capabilities; each Notify then reports the bus error.
    capabilities_ = reply.isError() ? QStringList{} : reply.value();
    auto queued = std::move(beforeCapabilities_);
    beforeCapabilities_.clear();
    for (auto& work : queued) work();
    sendWaiting();
  });
}

void FreedesktopNotifications::whenReady(const std::string& identifier, std::function<void()> work) {
  if (!capabilities_) {
    beforeCapabilities_.push_back([this, identifier, work = std::move(work)]() mutable {
      whenReady(identifier, std::move(work));
    });
    return;
  }
  if (const auto found = waiting_.find(identifier); found != waiting_.end()) {
    found->second.push_back(std::move(work));
    return;
  }
  work();
}

void FreedesktopNotifications::runWaiting(const std::string& identifier) {
  const auto found = waiting_.find(identifier);
  if (found == waiting_.end()) return;
  auto queued = std::move(found->second);
  waiting_.erase(found);
  // A queued add puts the identifier back in flight; the works behind it wait again.
  for (auto& work : queued) whenReady(identifier, std::move(work));
}

void FreedesktopNotifications::add(const std::string& identifier, const NotificationContent& content,
                                   std::function<void(std::optional<std::string>)> completion) {
  onMain([this, identifier, content, completion = std::move(completion)] {
    whenReady(identifier, [this, identifier, content, completion] { notify(identifier, content, completion); });
  });
}

void FreedesktopNotifications::removeDelivered(const std::vector<std::string>& identifiers) {
  onMain([this, identifiers] {
    for (const auto& identifier : identifiers) whenReady(identifier, [this, identifier] { close(identifier); });
  });
}

void FreedesktopNotifications::removePending(const std::vector<std::string>&) {
  // Every request is delivered at once (there are no triggers), so nothing is ever pending.
}

std::optional<NotificationCategory> FreedesktopNotifications::categoryNamed(const std::string& identifier) const {
  if (identifier.empty()) return std::nullopt;
  for (const auto& category : categories_) {
    if (category.identifier == identifier) return category;
  }
  return std::nullopt;
}

void FreedesktopNotifications::notify(const std::string& identifier, const NotificationContent& content,
                                      std::function<void(std::optional<std::string>)> completion) {
  // From here on, what comes later for this identifier waits for this Notify's answer.
  waiting_[identifier];
  unsent_.push_back(Unsent{identifier, content, std::move(completion)});
  sendWaiting();
}

void FreedesktopNotifications::sendWaiting() {
  while (capabilities_ && inFlight_ < maxInFlight && !unsent_.empty()) {
    const Unsent next = std::move(unsent_.front());
    unsent_.pop_front();
    send(next.identifier, next.content, next.completion);
  }
}

void FreedesktopNotifications::send(const std::string& identifier, const NotificationContent& content,
                                    const std::function<void(std::optional<std::string>)>& completion) {
  const QStringList& capabilities = *capabilities_;
  const bool hasActions = capabilities.contains(QStringLiteral("actions"));

  // Title and subtitle share the summary line, so that nothing is lost on two-line servers.
  QString summary = phoneText(content.title);
  if (!content.subtitle.empty()) summary += QStringLiteral(" — ") + phoneText(content.subtitle);
  QString body = phoneText(content.body);
  if (capabilities.contains(QStringLiteral("body-markup"))) body = escapedForMarkup(body);

  QVariantMap hints;
  // The installed entry and icon name the application, so that servers group and theme its notifications.
  hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("tessaro"));
  if (content.playsSound) {
    hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
  } else {
    hints.insert(QStringLiteral("suppress-sound"), true);
  }
  if (!content.threadIdentifier.empty()) hints.insert(QStringLiteral("x-tessaro-thread"), text(content.threadIdentifier));
  if (!content.categoryIdentifier.empty()) {
    hints.insert(QStringLiteral("x-tessaro-category"), text(content.categoryIdentifier));
  }

  QStringList actions;
  if (hasActions) actions << defaultAction << QString();
  const auto category = categoryNamed(content.categoryIdentifier);
  if (category) {
    if (capabilities.contains(inlineReplyAction)) {
      actions << inlineReplyAction << text(category->replyActionTitle);
      hints.insert(QStringLiteral("x-kde-reply-placeholder-text"), text(category->textInputPlaceholder));
      hints.insert(QStringLiteral("x-kde-reply-submit-button-text"), text(category->textInputButtonTitle));
    } else if (hasActions) {
      actions << text(category->replyActionIdentifier) << text(category->replyActionTitle);
    }
  }
  for (const auto& action : content.actions) actions << text(action.identifier) << text(action.title);

  const auto known = ids_.find(identifier);
  const uint replaces = known == ids_.end() ? 0 : known->second;
  auto call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
  call << QStringLiteral("Tessaro") << replaces << QStringLiteral("tessaro") << summary << body << actions << hints
       << (content.persistent ? 0 : -1);

  const auto generation = generation_;
  ++inFlight_;
  auto* watch = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
  connect(watch, &QDBusPendingCallWatcher::finished, this,
          [this, watch, identifier, category, completion, generation, summary, body = text(content.body)] {
    watch->deleteLater();
    --inFlight_;
    const QDBusPendingReply<uint> reply = *watch;
    if (reply.isError()) {
      if (completion) completion(reply.error().message().toStdString());
    } else if (generation == generation_) {
      const uint id = reply.value();
      if (const auto old = ids_.find(identifier); old != ids_.end() && old->second != id) shown_.erase(old->second);
      ids_[identifier] = id;
      shown_[id] = Shown{identifier, category, summary + QLatin1Char('\n') + body};
      if (completion) completion(std::nullopt);
    } else if (completion) {
      completion(std::nullopt);
    }
    // An answer from a server that has since been replaced releases nothing: its waiters moved on.
    if (generation == generation_) runWaiting(identifier);
    sendWaiting();
  });
}

void FreedesktopNotifications::close(const std::string& identifier) {
  const auto found = ids_.find(identifier);
  if (found == ids_.end()) return;
  const uint id = found->second;
  forget(id);
  auto call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("CloseNotification"));
  call << id;
  // Fire and forget: an id the server has already dropped answers with an error, which changes nothing.
  bus_.asyncCall(call);
}

void FreedesktopNotifications::forget(uint id) {
  const auto found = shown_.find(id);
  if (found == shown_.end()) return;
  if (const auto mapped = ids_.find(found->second.identifier); mapped != ids_.end() && mapped->second == id) {
    ids_.erase(mapped);
  }
  shown_.erase(found);
}

void FreedesktopNotifications::requestAuthorizationStatus(std::function<void(AuthorizationStatus)> answer) {
  onMain([this, answer = std::move(answer)] {
    auto call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("GetServerInformation"));
    auto* watch = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watch, &QDBusPendingCallWatcher::finished, this, [watch, answer] {
      watch->deleteLater();
      answer(watch->isError() ? AuthorizationStatus::denied : AuthorizationStatus::authorized);
    });
  });
}

void FreedesktopNotifications::setCategories(const std::vector<NotificationCategory>& categories) {
  onMain([this, categories] { categories_ = categories; });
}

void FreedesktopNotifications::setResponseHandler(std::function<void(const NotificationResponse&)> handler) {
  onMain([this, handler = std::move(handler)] { handler_ = handler; });
}

}  // namespace platform
