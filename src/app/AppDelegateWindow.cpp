#include "app/AppDelegate.h"

#include "app/WindowPlacement.h"
#include "link/WebSocketServer.h"
#include "platform/Defaults.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/Services.h"
#include "platform/Workspace.h"
#include "window/SettingsView.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QScrollArea>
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
  // Where the screen is smaller than what the content needs (a scaled desktop), the content scrolls
  // rather than being squeezed; elsewhere the view fills the window and no scroll bar shows.
  auto* scroller = new QScrollArea;
  scroller->setFrameShape(QFrame::NoFrame);
  scroller->setFocusPolicy(Qt::NoFocus);
  scroller->setWidgetResizable(true);
  scroller->setWidget(view);
  window->setCentralWidget(scroller);
  window->setAttribute(Qt::WA_DeleteOnClose, false);  // closing only hides it
  window->installEventFilter(this);                   // windowWillClose
  // Without a tray host the window is the only way to the status menu.
  if (menu_ && !QSystemTrayIcon::isSystemTrayAvailable()) window->menuBar()->addMenu(menu_.get());
  new WindowPlacement(*window, QSize(800, 500), QSize(850, 550));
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
