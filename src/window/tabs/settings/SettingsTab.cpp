#include "window/tabs/settings/SettingsTab.h"

#include "platform/LaunchAtLoginManager.h"
#include "state/HistoryStore.h"
#include "window/SettingsView.h"
#include "window/tabs/settings/LocalIPRow.h"
#include "window/tabs/settings/NotificationRow.h"
#include "window/tabs/settings/PhonesSection.h"
#include "window/tabs/settings/PortRow.h"
#include "window/tabs/settings/StatusRow.h"
#include "window/widgets/FormSection.h"
#include "window/widgets/ScrollingPage.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <chrono>

namespace {
constexpr auto addressInterval = std::chrono::seconds(3);
}

SettingsTab::SettingsTab(SettingsView& view, QWidget* parent)
    : QWidget(parent),
      view_(view),
      status_(new StatusRow),
      localIP_(new LocalIPRow),
      port_(new PortRow(view)),
      notifications_(new NotificationRow(view)),
      launchAtLogin_(new QCheckBox(QStringLiteral("Launch at login"))),
      phones_(new PhonesSection) {
  auto* content = new QWidget;
  auto* server = new FormSection(QStringLiteral("Server & Network"), content);
  server->form()->addRow(QStringLiteral("Status"), status_);
  server->form()->addRow(QStringLiteral("Local IP"), localIP_);
  server->form()->addRow(QStringLiteral("Port"), port_);
  server->setFooter(QStringLiteral(
      "Tip: For a permanent connection, reserve this IP address for this computer in your router's DHCP settings. "
      "This prevents the address from changing and disconnecting your Android device."));
  auto* notifications = new FormSection(QStringLiteral("Notifications"), content);
  notifications->form()->addRow(notifications_);
  auto* general = new FormSection(QStringLiteral("General"), content);
  general->form()->addRow(launchAtLogin_);
  phones_->setParent(content);

  auto* sections = new QVBoxLayout(content);
  sections->setContentsMargins(24, 20, 24, 20);
  sections->setSpacing(18);
  sections->addWidget(server);
  sections->addWidget(notifications);
  sections->addWidget(general);
  sections->addWidget(phones_);
  sections->addStretch(1);

  fillWithScrollingContent(*this, content);

  showLaunchAtLogin();
  connect(launchAtLogin_, &QCheckBox::toggled, this, &SettingsTab::switchLaunchAtLogin);
  connect(&view_, &SettingsView::launchAtLoginChanged, this, &SettingsTab::showLaunchAtLogin);

  addressTimer_.setInterval(addressInterval);
  connect(&addressTimer_, &QTimer::timeout, localIP_, &LocalIPRow::refresh);
}

void SettingsTab::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (event->spontaneous()) return;
  view_.refreshNotifStatus();
  followStore();
  localIP_->refresh();
  port_->showStoredPort();
  phones_->refresh();
  addressTimer_.start();
}

void SettingsTab::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (event->spontaneous()) return;
  storeSubscriptions_.clear();
  addressTimer_.stop();
}

void SettingsTab::followStore() {
  storeSubscriptions_.clear();
  const auto& store = view_.history();
  if (!store) {
    showStatus();
    return;
  }
  // A property tells its subscribers before it stores the value: the row is drawn once the write is done.
  const auto changed = [this](const auto&) { scheduleStatus(); };
  storeSubscriptions_.push_back(store->connectedRemoteIP.subscribe(changed));
  storeSubscriptions_.push_back(store->connectedWifiName.subscribe(changed));
  storeSubscriptions_.push_back(store->connectedDeviceName.subscribe(changed));
  storeSubscriptions_.push_back(store->batteryLevel.subscribe(changed));
  storeSubscriptions_.push_back(store->isCharging.subscribe(changed));
  storeSubscriptions_.push_back(store->listenerFailure.subscribe(changed));
  showStatus();
}

void SettingsTab::scheduleStatus() {
  if (statusPending_) return;
  statusPending_ = true;
  QMetaObject::invokeMethod(this, &SettingsTab::showStatus, Qt::QueuedConnection);
}

void SettingsTab::showStatus() {
  statusPending_ = false;
  const auto& store = view_.history();
  status_->setFacts(store ? StatusRow::factsOf(*store) : StatusRow::Facts{});
  localIP_->refresh();
}

void SettingsTab::switchLaunchAtLogin(bool on) {
  LaunchAtLoginManager::setEnabled(on);
  // A registration that failed leaves the system as it was: show what it reports, not the click.
  view_.setLaunchAtLogin(LaunchAtLoginManager::isEnabled());
  showLaunchAtLogin();
}

void SettingsTab::showLaunchAtLogin() {
  const QSignalBlocker quiet(launchAtLogin_);
  launchAtLogin_->setChecked(view_.launchAtLogin());
}
