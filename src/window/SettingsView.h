#pragma once

#include "platform/Defaults.h"
#include "platform/UserNotifications.h"
#include "state/CallRecord.h"
#include "state/SmsRecord.h"
#include "state/Uuid.h"
#include "window/conversation/ContactNames.h"
#include "window/conversation/Conversation.h"
#include "window/conversation/ConversationSearch.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class HistoryStore;
class QAction;
class QListView;
class QSplitter;
class QStackedWidget;
class SidebarModel;
class WebSocketServer;

// The main window's root view and the one owner of the window's state. Every tab is a widget of its
// own that reads and writes this state through the accessors below and follows the change signals;
// none keeps a copy. A setter signals only when the value changes (the two logs signal on every
// replacement). Made with no arguments; the window host gives it the one HistoryStore before showing
// it. Main thread.
class SettingsView : public QWidget {
  Q_OBJECT

 public:
  enum Tab : int { settings = 0, notifications, sms, info, call, fileDrop, clipboard, remote };
  static constexpr int tabCount = 8;
  enum class ColumnVisibility { all, detailOnly };

  // The dial pad's keys and the letters under them.
  static const std::array<std::pair<const char*, const char*>, 12> dialButtons;

  SettingsView();
  ~SettingsView() override;

  void setHistory(std::shared_ptr<HistoryStore> history);
  const std::shared_ptr<HistoryStore>& history() const { return history_; }
  // The server every command to the phone goes through: the one the tray application runs, set by the
  // window host; WebSocketServer::shared() until then.
  void setServer(WebSocketServer& server) { server_ = &server; }
  WebSocketServer& server() const;

  // Persisted: "port", 8765 while absent (the default is not written).
  std::int64_t port() const;
  void setPort(std::int64_t port);
  // Persisted: "selectedSettingsTab", 0 while absent; a write by anyone switches the tab.
  std::int64_t selectedTab() const;
  void setSelectedTab(std::int64_t tab);
  // The tab on screen: the stored one, or Call for numbers outside 0 to 7.
  Tab shownTab() const;
  static Tab tabFor(std::int64_t selectedTab);
  static const char* tabTitle(Tab tab);
  // The widget of a tab, as the detail pane holds it.
  QWidget* tabWidget(Tab tab) const;

  bool launchAtLogin() const { return launchAtLogin_; }
  void setLaunchAtLogin(bool on);
  bool serverRestartNeeded() const { return serverRestartNeeded_; }
  void setServerRestartNeeded(bool needed);
  platform::AuthorizationStatus notifAuthStatus() const { return notifAuthStatus_; }
  void setNotifAuthStatus(platform::AuthorizationStatus status);
  bool isAccessibilityEnabled() const { return isAccessibilityEnabled_; }
  void setAccessibilityEnabled(bool enabled);
  std::int64_t selectedSimSlot() const { return selectedSimSlot_; }
  void setSelectedSimSlot(std::int64_t slot);
  const std::optional<Uuid>& replyingTo() const { return replyingTo_; }
  void setReplyingTo(std::optional<Uuid> id);
  const std::string& replyText() const { return replyText_; }
  void setReplyText(std::string text);
  const std::string& contactQuery() const { return contactQuery_; }
  void setContactQuery(std::string query);
  bool looksNumeric() const { return looksNumeric_; }
  void setLooksNumeric(bool numeric);
  ColumnVisibility columnVisibility() const { return columnVisibility_; }
  void setColumnVisibility(ColumnVisibility visibility);
  const std::vector<SmsRecord>& phoneSmsLog() const { return *phoneSmsLog_; }
  // A log equal to the one held is not copied and keeps what was derived from it (the root view and
  // the Messages tab both apply each history); the change signal comes all the same. A shared log is
  // held as it is, and the same one applied again is not even compared.
  void setPhoneSmsLog(const std::vector<SmsRecord>& log);
  void setPhoneSmsLog(std::vector<SmsRecord>&& log);
  void setPhoneSmsLog(std::shared_ptr<const std::vector<SmsRecord>> log);
  void appendToPhoneSmsLog(SmsRecord record);
  const std::vector<CallRecord>& phoneCallLog() const { return phoneCallLog_; }
  void setPhoneCallLog(std::vector<CallRecord> log);
  const std::optional<std::string>& activeRecipient() const { return activeRecipient_; }
  void setActiveRecipient(std::optional<std::string> recipient);
  const std::string& chatText() const { return chatText_; }
  void setChatText(std::string text);
  const std::string& dialpadNumber() const { return dialpadNumber_; }
  void setDialpadNumber(std::string number);

  // The name to show for an address: the provided name when it is not empty, else the name of the
  // first call-log entry with the same normalised number when that is not empty, else the address.
  std::string contactName(const std::string& address, const std::optional<std::string>& providedName) const;
  // The computer's local IPv4 address, or "Not found"; looked up afresh on every call.
  static std::string localIP();
  // Asks for the notification authorisation status and stores the answer from the main queue.
  void refreshNotifStatus();

  // The conversation model, derived from the logs, the query and the open thread once per change of
  // them and shared by every reader until the next change. References stay valid until then.
  // Every conversation of phoneSmsLog, newest first.
  const std::vector<Conversation>& conversations() const;
  // Those of conversations() that match contactQuery, in the same order.
  const std::vector<const Conversation*>& filteredConversations() const;
  // The open thread's messages (by normalised address), oldest first; empty with no thread open.
  const std::vector<SmsRecord>& activeMessages() const;
  // Initials of the call-log name of an address (the SMS names are not consulted), or "?".
  std::string avatarInitials(const std::string& address) const;
  // Date texts of a phone date in milliseconds, through the Formats and Clock services.
  static std::string formatDate(double millisecondsSince1970);
  static std::string formatRelativeDate(double millisecondsSince1970);

  // Whether sendChatMessage() would send: a thread is open, its recipient has a digit to dial and
  // the compose text is not empty (spaces count).
  bool canSendChatMessage() const;
  // Sends chatText to the open thread's number with selectedSimSlot, appends the sent echo to
  // phoneSmsLog and empties chatText; does nothing unless canSendChatMessage().
  void sendChatMessage();

  // The frame: whether the sidebar rows show their titles (the root view wider than 250), and the
  // action that hides and shows the sidebar.
  bool showLabels() const { return showLabels_; }
  QAction* toggleSidebarAction() const { return toggleSidebar_; }
  QListView* sidebar() const { return sidebar_; }

 Q_SIGNALS:
  void portChanged();
  void selectedTabChanged();
  void launchAtLoginChanged();
  void serverRestartNeededChanged();
  void notifAuthStatusChanged();
  void accessibilityEnabledChanged();
  void selectedSimSlotChanged();
  void replyingToChanged();
  void replyTextChanged();
  void contactQueryChanged();
  void looksNumericChanged();
  void columnVisibilityChanged();
  void phoneSmsLogChanged();
  void phoneCallLogChanged();
  void activeRecipientChanged();
  void chatTextChanged();
  void dialpadNumberChanged();
  void showLabelsChanged();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The desktop's palette with the colours for text made readable (SystemColors::readable), before
  // the tabs read it and again when the desktop's palette changes.
  void adoptReadablePalette();
  void buildFrame();
  void followSelectedTab();
  void followSidebarSelection();
  void followSplitter();
  void setSidebarShown(bool shown);
  void observeWindowNotifications();
  void stopObservingWindowNotifications();
  void readAccessibility();
  const ContactNames& contactNames() const;
  void phoneSmsLogReplaced();
  // The log as appends may change it: copied first while it is shared with anyone else.
  std::vector<SmsRecord>& ownPhoneSmsLog();

  std::shared_ptr<HistoryStore> history_;
  bool launchAtLogin_ = false;
  bool serverRestartNeeded_ = false;
  platform::AuthorizationStatus notifAuthStatus_ = platform::AuthorizationStatus::notDetermined;
  bool isAccessibilityEnabled_ = false;
  std::int64_t selectedSimSlot_ = 0;
  std::optional<Uuid> replyingTo_;
  std::string replyText_;
  std::string contactQuery_;
  bool looksNumeric_ = false;
  ColumnVisibility columnVisibility_ = ColumnVisibility::all;
  // Never null. ownedSmsLog_ is the same vector when this view made it, so that appends need no copy.
  std::shared_ptr<const std::vector<SmsRecord>> phoneSmsLog_ = std::make_shared<const std::vector<SmsRecord>>();
  std::shared_ptr<std::vector<SmsRecord>> ownedSmsLog_;
  std::vector<CallRecord> phoneCallLog_;
  std::optional<std::string> activeRecipient_;
  std::string chatText_;
  std::string dialpadNumber_;

  WebSocketServer* server_ = nullptr;

  // Derived data: empty optionals after a change of their inputs, filled by the first reader.
  mutable std::optional<std::vector<Conversation>> conversations_;
  mutable std::optional<ConversationSearch> search_;
  mutable std::optional<std::vector<const Conversation*>> filteredConversations_;
  mutable std::optional<std::vector<SmsRecord>> activeMessages_;
  mutable std::optional<ContactNames> contactNames_;

  QSplitter* splitter_ = nullptr;
  QListView* sidebar_ = nullptr;
  SidebarModel* sidebarModel_ = nullptr;
  QAction* toggleSidebar_ = nullptr;
  bool showLabels_ = true;
  int sidebarWidth_ = 200;
  QStackedWidget* pages_ = nullptr;
  std::vector<std::uint64_t> notificationObservers_;
  platform::Defaults::ObserverId tabObserver_ = 0;
  platform::Defaults::ObserverId portObserver_ = 0;
};
