#include "app/AppDelegate.h"

#include "link/WebSocketServer.h"
#include "platform/MainQueue.h"
#include "platform/Pasteboard.h"
#include "platform/Services.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>

// The resources live in a static library, whose registration the linker would otherwise drop.
static void initResources() { Q_INIT_RESOURCE(resources); }

namespace {

constexpr int statusRowTag = 1;

// The installed theme icon by name, which a StatusNotifierItem host looks up itself; the built-in
// picture where the theme has none (a build that was never installed).
QIcon statusIcon() {
  initResources();
  QIcon builtIn(QStringLiteral(":/StatusIcon.svg"));
  if (builtIn.availableSizes().isEmpty() && builtIn.pixmap(16).isNull()) {
    builtIn = QIcon::fromTheme(QStringLiteral("network-wireless-symbolic"),
                               QIcon::fromTheme(QStringLiteral("network-wireless")));
  }
  return QIcon::fromTheme(QStringLiteral("tessaro"), builtIn);
}

}  // namespace

void AppDelegate::setupStatusItem() {
  statusItem_ = std::make_unique<QSystemTrayIcon>();
  statusItem_->setIcon(statusIcon());
  statusItem_->setToolTip(QStringLiteral("Tessaro"));
  // A left click opens the menu too, as a status item's click does.
  connect(statusItem_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::Trigger && menu_) menu_->popup(QCursor::pos());
  });
  statusItem_->show();
}

QAction* AppDelegate::makeItem(const QString& title, void (AppDelegate::*action)(), const QString& key) {
  // The key is shown beside the title and taken by the open menu only (triggerMenuKey). Registered as
  // a shortcut it would also act while the menu is closed and take Ctrl+C, Ctrl+V and Ctrl+S away
  // from the main window.
  auto* item = new QAction(title + QStringLiteral("\tCtrl+") + key.toUpper(), menu_.get());
  connect(item, &QAction::triggered, this, action);
  menuKeys_.emplace_back(QKeySequence(QStringLiteral("Ctrl+") + key.toUpper()), item);
  return item;
}

void AppDelegate::buildMenu() {
  menu_ = std::make_unique<QMenu>(QStringLiteral("Tessaro"));

  auto* header = menu_->addAction(QStringLiteral("Tessaro"));
  header->setEnabled(false);
  menu_->addSeparator();
  auto* status = menu_->addAction(QStringLiteral("Server: starting…"));
  status->setData(statusRowTag);
  status->setEnabled(false);
  menu_->addSeparator();
  menu_->addAction(makeItem(QStringLiteral("Call…"), &AppDelegate::onMenuCall, QStringLiteral("c")));
  menu_->addAction(makeItem(QStringLiteral("Send SMS…"), &AppDelegate::onMenuSms, QStringLiteral("s")));
  menu_->addAction(makeItem(QStringLiteral("File Drop…"), &AppDelegate::onMenuFileDrop, QStringLiteral("f")));
  menu_->addAction(makeItem(QStringLiteral("Notifications…"), &AppDelegate::onMenuHistory, QStringLiteral("y")));
  menu_->addAction(makeItem(QStringLiteral("Remote Control…"), &AppDelegate::onMenuRemote, QStringLiteral("r")));
  menu_->addAction(makeItem(QStringLiteral("Send Clipboard"), &AppDelegate::onMenuSendClipboard, QStringLiteral("v")));
  menu_->addAction(makeItem(QStringLiteral("Clipboard History…"), &AppDelegate::onMenuClipboardHistory,
                            QStringLiteral("h")));
  menu_->addAction(makeItem(QStringLiteral("Settings…"), &AppDelegate::onMenuSettings, QStringLiteral(",")));
  menu_->addAction(makeItem(QStringLiteral("Info…"), &AppDelegate::onMenuInfo, QStringLiteral("i")));
  menu_->addSeparator();
  auto* quit = menu_->addAction(QStringLiteral("Quit Tessaro\tCtrl+Q"));
  connect(quit, &QAction::triggered, QCoreApplication::instance(), &QCoreApplication::quit);
  menuKeys_.emplace_back(QKeySequence(QStringLiteral("Ctrl+Q")), quit);
  menu_->installEventFilter(this);  // the keys, while the menu is open

  if (statusItem_) statusItem_->setContextMenu(menu_.get());

  // Called on the server queue or on start()'s thread: only hop to the main queue, and never keep the
  // delegate alive from there.
  server.onStatusChange = [delegate = QPointer<AppDelegate>(this)](const std::string& text) {
    auto* queue = platform::services().mainQueue;
    if (queue == nullptr) return;
    queue->async([delegate, text] {
      if (delegate) delegate->setStatusText(text);
    });
  };
}

bool AppDelegate::triggerMenuKey(const QKeyEvent& event) {
  const QKeySequence pressed(QKeyCombination(event.modifiers() & ~Qt::KeypadModifier, Qt::Key(event.key())));
  for (const auto& [key, item] : menuKeys_) {
    if (key != pressed) continue;
    menu_->hide();  // as a click on the row does, before the row acts
    item->trigger();
    return true;
  }
  return false;
}

void AppDelegate::setStatusText(const std::string& status) {
  if (!menu_) return;
  for (QAction* action : menu_->actions()) {
    if (action->data().toInt() == statusRowTag) {
      action->setText(QStringLiteral("Server: ") + QString::fromStdString(status));
      return;
    }
  }
}

void AppDelegate::onMenuCall() { showSettings(4); }
void AppDelegate::onMenuSms() { showSettings(2); }
void AppDelegate::onMenuFileDrop() { showSettings(5); }
void AppDelegate::onMenuHistory() { showSettings(1); }
void AppDelegate::onMenuRemote() { showSettings(7); }
void AppDelegate::onMenuClipboardHistory() { showSettings(6); }
void AppDelegate::onMenuSettings() { showSettings(0); }
void AppDelegate::onMenuInfo() { showSettings(3); }

void AppDelegate::onMenuSendClipboard() {
  auto* pasteboard = platform::services().pasteboard;
  if (pasteboard == nullptr) return;
  const auto text = pasteboard->string();
  // Whitespace is content: nothing is trimmed.
  if (text && !text->empty()) server.sendClipboard(*text);
}
