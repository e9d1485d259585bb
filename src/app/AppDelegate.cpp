#include "app/AppDelegate.h"

#include "app/callpanels/CallPanels.h"
#include "app/instance/InstanceService.h"
#include "link/WebSocketServer.h"
#include "platform/Accessibility.h"
#include "platform/Defaults.h"
#include "platform/Services.h"
#include "platform/Workspace.h"
#include "state/HistoryStore.h"

#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QSystemTrayIcon>

// The icons live in a static library, whose registration the linker would otherwise drop.
static void initIconResources() { Q_INIT_RESOURCE(icons); }

AppDelegate& AppDelegate::sharedDelegate() {
  // Never destroyed: the application does not own its delegate, and quitting runs no clean-up.
  static AppDelegate* const delegate =
      new AppDelegate(WebSocketServer::shared(), std::make_shared<HistoryStore>());
  return *delegate;
}

AppDelegate::AppDelegate(WebSocketServer& server, std::shared_ptr<HistoryStore> historyStore)
    : server(server), historyStore(std::move(historyStore)) {}

AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching() {
  auto& services = platform::services();
  // Every window carries the application's icon, the one installed in the hicolor theme.
  initIconResources();
  QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tessaro.svg")));
  // 1. Our notifications' answers come here.
  if (services.notifications != nullptr) {
    services.notifications->setResponseHandler(
        [this](const platform::NotificationResponse& response) { userNotificationCenterDidReceive(response); });
  }
  requestNotificationPermission();   // 2. answers later, on the main queue
  registerNotificationCategories();  // 3.
  checkAccessibilityPermission();    // 4.
  setupStatusItem();                 // 5.
  buildMenu();                       // 6. installs the status callback before the server reports
  server.historyStore = historyStore;  // 7. held weakly by the server, kept alive here
  server.start();                      // 8.
  // 9. Files from the file manager (tessaro --send) come to this delegate.
  InstanceService::shared().setServicesProvider(
      [this](const QMimeData& pasteboard) { handleSendToAndroidService(pasteboard, QString(), nullptr); });
  setupIncomingCallObservation();  // 10.
  setupActiveCallObservation();    // 11.
  setupCallEndObservation();       // 12.
  if (services.workspace != nullptr) {  // 13.
    services.workspace->setActivationPolicy(platform::Workspace::ActivationPolicy::accessory);
  }

  // Without a tray host the status menu cannot be reached: the main window opens and carries it.
  if (!QSystemTrayIcon::isSystemTrayAvailable()) applicationShouldHandleReopen();
}

bool AppDelegate::applicationShouldHandleReopen() {
  // A minimised window is visible to Qt but not on screen.
  if (!settingsWindow_ || !settingsWindow_->isVisible() || settingsWindow_->isMinimized()) {
    auto* defaults = platform::services().defaults;
    showSettings(defaults != nullptr ? defaults->integer("selectedSettingsTab").value_or(0) : 0);
  }
  return true;
}

bool AppDelegate::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && menu_ && watched == menu_.get() &&
      triggerMenuKey(static_cast<const QKeyEvent&>(*event))) {
    return true;
  }
  if (event->type() == QEvent::Close && settingsWindow_ && watched == settingsWindow_.get()) {
    windowWillClose();
  }
  return QObject::eventFilter(watched, event);
}

void AppDelegate::windowWillClose() {
  // The window is only hidden (never deleted on close); the application keeps running.
  if (auto* workspace = platform::services().workspace) {
    workspace->setActivationPolicy(platform::Workspace::ActivationPolicy::accessory);
  }
}

void AppDelegate::checkAccessibilityPermission() {
  // The answer is not kept: the commands that need trust ask again when they run.
  if (auto* accessibility = platform::services().accessibility) accessibility->isTrustedWithPrompt();
}
