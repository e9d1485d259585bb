#include "window/SettingsView.h"

#include "platform/LaunchAtLoginManager.h"
#include "platform/LocalIPAddress.h"
#include "platform/Accessibility.h"
#include "platform/MainQueue.h"
#include "platform/Services.h"

#include "link/WebSocketServer.h"
#include "window/conversation/AddressKey.h"
#include "window/conversation/ConversationGrouping.h"
#include "window/tabs/RowListAccessible.h"
#include "window/widgets/SystemColors.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>

#include <algorithm>
#include <cstring>
#include <QStackedWidget>

namespace {
constexpr const char* selectedTabKey = "selectedSettingsTab";
constexpr const char* portKey = "port";
constexpr std::int64_t defaultPort = 8765;

bool sameRecords(const std::vector<SmsRecord>& a, const std::vector<SmsRecord>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const SmsRecord& x, const SmsRecord& y) {
    // Dates compare by bits, so that equal logs are equal whatever they hold.
    return std::memcmp(&x.date, &y.date, sizeof x.date) == 0 && x.type == y.type && x.address == y.address &&
           x.body == y.body && x.name == y.name;
  });
}

// Stores `value` and signals only when it differs from what is held.
template <typename T>
bool assign(T& member, T value) {
  if (member == value) return false;
  member = std::move(value);
  return true;
}
}  // namespace

const std::array<std::pair<const char*, const char*>, 12> SettingsView::dialButtons = {{
    {"1", ""}, {"2", "A B C"}, {"3", "D E F"},
    {"4", "G H I"}, {"5", "J K L"}, {"6", "M N O"},
    {"7", "P Q R S"}, {"8", "T U V"}, {"9", "W X Y Z"},
    {"*", ""}, {"0", "+"}, {"#", ""},
}};

SettingsView::SettingsView() {
  installRowListAccessibility();
  launchAtLogin_ = LaunchAtLoginManager::isEnabled();
  if (auto* accessibility = platform::services().accessibility) isAccessibilityEnabled_ = accessibility->isTrusted();

  adoptReadablePalette();
  buildFrame();

  if (auto* defaults = platform::services().defaults) {
    tabObserver_ = defaults->observe(selectedTabKey, [this] { followSelectedTab(); });
    portObserver_ = defaults->observe(portKey, [this] { Q_EMIT portChanged(); });
  }
  followSelectedTab();
}

void SettingsView::adoptReadablePalette() {
  const QPalette readable = SystemColors::readable(QApplication::palette(this));
  if (palette() != readable) setPalette(readable);
}

void SettingsView::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ApplicationPaletteChange) adoptReadablePalette();
}

SettingsView::~SettingsView() {
  stopObservingWindowNotifications();
  if (auto* defaults = platform::services().defaults) {
    if (tabObserver_ != 0) defaults->removeObserver(tabObserver_);
    if (portObserver_ != 0) defaults->removeObserver(portObserver_);
  }
}

void SettingsView::setHistory(std::shared_ptr<HistoryStore> history) { history_ = std::move(history); }

WebSocketServer& SettingsView::server() const { return server_ != nullptr ? *server_ : WebSocketServer::shared(); }

std::int64_t SettingsView::port() const {
  auto* defaults = platform::services().defaults;
  return defaults != nullptr ? defaults->integer(portKey).value_or(defaultPort) : defaultPort;
}

void SettingsView::setPort(std::int64_t port) {
  if (auto* defaults = platform::services().defaults) defaults->setInteger(portKey, port);
}

std::int64_t SettingsView::selectedTab() const {
  auto* defaults = platform::services().defaults;
  return defaults != nullptr ? defaults->integer(selectedTabKey).value_or(0) : 0;
}

void SettingsView::setSelectedTab(std::int64_t tab) {
  if (auto* defaults = platform::services().defaults) defaults->setInteger(selectedTabKey, tab);
}

SettingsView::Tab SettingsView::tabFor(std::int64_t selectedTab) {
  if (selectedTab < 0 || selectedTab >= tabCount) return call;
  return static_cast<Tab>(selectedTab);
}

SettingsView::Tab SettingsView::shownTab() const { return static_cast<Tab>(pages_->currentIndex()); }

QWidget* SettingsView::tabWidget(Tab tab) const { return pages_->widget(tab); }

const char* SettingsView::tabTitle(Tab tab) {
  switch (tab) {
    case settings: return "Settings";
    case notifications: return "Notifications";
    case sms: return "SMS";
    case info: return "Info";
    case call: return "Call";
    case fileDrop: return "File Drop";
    case clipboard: return "Clipboard";
    case remote: return "Remote";
  }
  return "Call";
}

void SettingsView::setLaunchAtLogin(bool on) {
  if (assign(launchAtLogin_, on)) Q_EMIT launchAtLoginChanged();
}
void SettingsView::setServerRestartNeeded(bool needed) {
  if (assign(serverRestartNeeded_, needed)) Q_EMIT serverRestartNeededChanged();
}
void SettingsView::setNotifAuthStatus(platform::AuthorizationStatus status) {
  if (assign(notifAuthStatus_, status)) Q_EMIT notifAuthStatusChanged();
}
void SettingsView::setAccessibilityEnabled(bool enabled) {
  if (assign(isAccessibilityEnabled_, enabled)) Q_EMIT accessibilityEnabledChanged();
}
void SettingsView::setSelectedSimSlot(std::int64_t slot) {
  if (assign(selectedSimSlot_, slot)) Q_EMIT selectedSimSlotChanged();
}
void SettingsView::setReplyingTo(std::optional<Uuid> id) {
  if (assign(replyingTo_, id)) Q_EMIT replyingToChanged();
}
void SettingsView::setReplyText(std::string text) {
  if (assign(replyText_, std::move(text))) Q_EMIT replyTextChanged();
}
void SettingsView::setContactQuery(std::string query) {
  if (!assign(contactQuery_, std::move(query))) return;
  filteredConversations_.reset();
  Q_EMIT contactQueryChanged();
}
void SettingsView::setLooksNumeric(bool numeric) {
  if (assign(looksNumeric_, numeric)) Q_EMIT looksNumericChanged();
}
void SettingsView::setColumnVisibility(ColumnVisibility visibility) {
  if (!assign(columnVisibility_, visibility)) return;
  setSidebarShown(visibility == ColumnVisibility::all);
  Q_EMIT columnVisibilityChanged();
}
void SettingsView::setPhoneSmsLog(const std::vector<SmsRecord>& log) {
  if (sameRecords(log, *phoneSmsLog_)) {
    Q_EMIT phoneSmsLogChanged();
    return;
  }
  setPhoneSmsLog(std::vector<SmsRecord>(log));
}
void SettingsView::setPhoneSmsLog(std::vector<SmsRecord>&& log) {
  if (!sameRecords(log, *phoneSmsLog_)) {
    search_.reset();  // its worker reads the log
    ownedSmsLog_ = std::make_shared<std::vector<SmsRecord>>(std::move(log));
    phoneSmsLog_ = ownedSmsLog_;
    phoneSmsLogReplaced();
  }
  Q_EMIT phoneSmsLogChanged();
}
void SettingsView::setPhoneSmsLog(std::shared_ptr<const std::vector<SmsRecord>> log) {
  if (!log) log = std::make_shared<const std::vector<SmsRecord>>();
  if (log != phoneSmsLog_ && !sameRecords(*log, *phoneSmsLog_)) {
    search_.reset();
    ownedSmsLog_.reset();
    phoneSmsLog_ = std::move(log);
    phoneSmsLogReplaced();
  }
  Q_EMIT phoneSmsLogChanged();
}
void SettingsView::phoneSmsLogReplaced() {
  conversations_.reset();
  search_.reset();
  filteredConversations_.reset();
  activeMessages_.reset();
}
std::vector<SmsRecord>& SettingsView::ownPhoneSmsLog() {
  // Held here and in ownedSmsLog_ only: nobody else reads it.
  if (ownedSmsLog_ && ownedSmsLog_ == phoneSmsLog_ && phoneSmsLog_.use_count() == 2) return *ownedSmsLog_;
  ownedSmsLog_ = std::make_shared<std::vector<SmsRecord>>(*phoneSmsLog_);
  phoneSmsLog_ = ownedSmsLog_;
  // The grouping names its messages by position, so it holds for the copy too.
  if (conversations_) {
    for (Conversation& conversation : *conversations_) conversation.log = ownedSmsLog_.get();
  }
  return *ownedSmsLog_;
}
void SettingsView::appendToPhoneSmsLog(SmsRecord record) {
  if (search_) search_->stop();
  std::vector<SmsRecord>& log = ownPhoneSmsLog();
  log.push_back(std::move(record));
  // One message joins one thread: the grouping is brought up to date, not made again.
  if (conversations_) {
    const Conversation& changed = appendToConversations(*conversations_, log);
    if (search_) search_->refresh(changed);
    if (activeMessages_ && activeRecipient_ && normalizeAddress(*activeRecipient_) == changed.id) {
      *activeMessages_ = changed.messages();
    }
  } else {
    activeMessages_.reset();
  }
  filteredConversations_.reset();
  Q_EMIT phoneSmsLogChanged();
}
void SettingsView::setPhoneCallLog(std::vector<CallRecord> log) {
  phoneCallLog_ = std::move(log);
  contactNames_.reset();
  filteredConversations_.reset();  // the search matches the call-log names
  Q_EMIT phoneCallLogChanged();
}
void SettingsView::setActiveRecipient(std::optional<std::string> recipient) {
  if (!assign(activeRecipient_, std::move(recipient))) return;
  activeMessages_.reset();
  Q_EMIT activeRecipientChanged();
}
void SettingsView::setChatText(std::string text) {
  if (assign(chatText_, std::move(text))) Q_EMIT chatTextChanged();
}
void SettingsView::setDialpadNumber(std::string number) {
  if (assign(dialpadNumber_, std::move(number))) Q_EMIT dialpadNumberChanged();
}

std::string SettingsView::localIP() { return LocalIPAddress::current(); }

void SettingsView::refreshNotifStatus() {
  auto& services = platform::services();
  if (services.notifications == nullptr) return;
  services.notifications->requestAuthorizationStatus([view = QPointer<SettingsView>(this)](platform::AuthorizationStatus status) {
    auto* queue = platform::services().mainQueue;
    if (queue == nullptr) return;
    queue->async([view, status] {
      if (view) view->setNotifAuthStatus(status);
    });
  });
}
