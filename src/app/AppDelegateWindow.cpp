#include "app/AppDelegate.h"

#include "link/WebSocketServer.h"
#include "platform/Defaults.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/Services.h"
#include "platform/Workspace.h"
#include "window/SettingsView.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QUrl>

#include <vector>

void AppDelegate::showSettings(std::int64_t tab) {
  auto& services = platform::services();
  if (services.defaults != nullptr) services.defaults->setInteger("selectedSettingsTab", tab);
  if (services.workspace != nullptr) {
    services.workspace->setActivationPolicy(platform::Workspace::ActivationPolicy::regular);
  }
  if (!settingsWindow_) buildSettingsWindow();
  // A minimised window is shown too: show() alone leaves it iconified.
  if (settingsWindow_->isMinimized()) {
    settingsWindow_->setWindowState(settingsWindow_->windowState() & ~Qt::WindowMinimized);
  }
  settingsWindow_->show();
  settingsWindow_->raise();
  settingsWindow_->activateWindow();
}

void AppDelegate::buildSettingsWindow() {
  auto* view = new SettingsView();
  view->setHistory(historyStore);
  view->setServer(server);

  auto window = std::make_unique<QMainWindow>();
  window->setWindowTitle(QStringLiteral("Tessaro Settings"));
  window->setCentralWidget(view);
  window->setAttribute(Qt::WA_DeleteOnClose, false);  // closing only hides it
  window->installEventFilter(this);                   // windowWillClose
  window->setMinimumSize(800, 500);
  window->resize(850, 550);
  // Without a tray host the window is the only way to the status menu.
  if (menu_ && !QSystemTrayIcon::isSystemTrayAvailable()) window->menuBar()->addMenu(menu_.get());
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
  }
  settingsWindow_ = std::move(window);
}

bool AppDelegate::sendServiceFiles(WebSocketServer& server, const QMimeData& pasteboard) {
  if (!pasteboard.hasUrls()) return false;  // text, images and the rest: nothing at all
  const QList<QUrl> urls = pasteboard.urls();
  for (const QUrl& url : urls) {
    if (!url.isLocalFile()) return false;  // not a list of file URLs
  }
  for (const QUrl& url : urls) {
    platform::log("[AppDelegate] Service triggered for file: " + url.fileName().toStdString());
    server.sendFile(std::filesystem::path(url.toLocalFile().toStdString()));
  }
  return true;
}

void AppDelegate::handleSendToAndroidService(const QMimeData& pasteboard, const QString&, QString*) {
  if (!sendServiceFiles(server, pasteboard)) return;
  // The window opens after the entry has returned, also for an empty list.
  if (auto* queue = platform::services().mainQueue) {
    queue->async([delegate = QPointer<AppDelegate>(this)] {
      if (delegate) delegate->showSettings(5);
    });
  }
}
