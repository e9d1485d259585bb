#pragma once

#include "platform/UserNotifications.h"

#include <QKeySequence>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CallPanel;
class CallPanels;
class HistoryStore;
struct IncomingCallInfo;
class QAction;
class QKeyEvent;
class QMessageBox;
class QMainWindow;
class QMenu;
class QMimeData;
class QSystemTrayIcon;
class WebSocketServer;

// The application's one delegate: it runs the launch sequence, owns the status item and its menu, the
// main window and the store, answers reopen requests, takes files from the file manager and handles
// the user's answers to notifications. Main thread, except the server's status callback.
class AppDelegate : public QObject {
  Q_OBJECT

 public:
  // The process's delegate, made on first use (by main(), on the main thread) and never destroyed:
  // quitting runs no clean-up.
  static AppDelegate& sharedDelegate();

  // sharedDelegate() uses WebSocketServer::shared() and a new store; tests make their own.
  AppDelegate(WebSocketServer& server, std::shared_ptr<HistoryStore> historyStore);
  ~AppDelegate() override;

  WebSocketServer& server;
  const std::shared_ptr<HistoryStore> historyStore;

  QSystemTrayIcon* statusItem() const { return statusItem_.get(); }
  QMenu* menu() const { return menu_.get(); }
  QMainWindow* settingsWindow() const { return settingsWindow_.get(); }

  // The thirteen launch steps, once.
  void applicationDidFinishLaunching();
  bool applicationShouldTerminateAfterLastWindowClosed() const { return false; }
  // The user started Tessaro again while it runs: shows the main window at the stored tab unless it is
  // already on screen. Always true.
  bool applicationShouldHandleReopen();

  void buildMenu();

  // Files chosen in the file manager: `pasteboard` carries them as file URLs ("text/uri-list");
  // any other selection is ignored. `userData` and `error` are never used, as no error is shown.
  void handleSendToAndroidService(const QMimeData& pasteboard, const QString& userData, QString* error);
  // The entry's part without a window, which the headless form uses too: false when `pasteboard` holds
  // no list of file URLs (nothing is sent or logged then).
  static bool sendServiceFiles(WebSocketServer& server, const QMimeData& pasteboard);

  void setupIncomingCallObservation();
  void setupActiveCallObservation();
  void setupCallEndObservation();
  CallPanel* incomingCallWindow() const;
  CallPanel* activeCallWindow() const;

  void requestNotificationPermission();
  void registerNotificationCategories();
  // The user's answer to one of our notifications; the UserNotifications service calls it.
  void userNotificationCenterDidReceive(const platform::NotificationResponse& response);
  // The route of the phone-approval questions, tried before the reply route: true when it took the
  // response. Set before launch.
  void setApprovalResponseRoute(std::function<bool(const platform::NotificationResponse&)> route) {
    approvalResponses_ = std::move(route);
  }

  // The texts of the permission alert.
  static QString notificationDeniedTitle();
  static QString notificationDeniedInformativeText();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend struct AppDelegateProbe;

  void windowWillClose();
  void setupStatusItem();
  QAction* makeItem(const QString& title, void (AppDelegate::*action)(), const QString& key);
  // The menu's row for a key pressed while the menu is open, triggered after the menu closes: true
  // when the key was one of the rows' keys.
  bool triggerMenuKey(const QKeyEvent& event);
  void setStatusText(const std::string& status);

  void onMenuCall();
  void onMenuSms();
  void onMenuFileDrop();
  void onMenuHistory();
  void onMenuRemote();
  void onMenuClipboardHistory();
  void onMenuSettings();
  void onMenuInfo();
  void onMenuSendClipboard();

  void buildSettingsWindow();
  void showSettings(std::int64_t tab);

  // The call panels' operations, carried out by the panels' controller.
  CallPanels& callPanels();
  void showIncomingCallBanner(const IncomingCallInfo& info);
  void closeIncomingCallBanner();
  void showActiveCallWindow(const std::string& name, const std::string& number);
  void closeActiveCallWindow();

  void checkAccessibilityPermission();
  void showNotificationDeniedAlert();

  // Destroyed in reverse: the status item and the window let go of the menu before it goes.
  std::unique_ptr<QMenu> menu_;
  std::unique_ptr<QMainWindow> settingsWindow_;
  std::unique_ptr<QSystemTrayIcon> statusItem_;
  std::unique_ptr<CallPanels> callPanels_;
  std::function<bool(const platform::NotificationResponse&)> approvalResponses_;
  // The rows' keys, which act only while the menu is open (never as shortcuts of the main window).
  std::vector<std::pair<QKeySequence, QAction*>> menuKeys_;
  // Shown without blocking: a ringing phone and the menu must still work while it is up.
  std::unique_ptr<QMessageBox> notificationDeniedAlert_;
};
