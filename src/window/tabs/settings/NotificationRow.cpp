#include "window/tabs/settings/NotificationRow.h"

#include "platform/Services.h"
#include "platform/Workspace.h"
#include "window/SettingsView.h"
#include "window/widgets/SymbolLabel.h"
#include "window/widgets/SystemColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

NotificationRow::NotificationRow(SettingsView& view, QWidget* parent)
    : QWidget(parent),
      view_(view),
      request_(new QPushButton(QStringLiteral("Request Permission"), this)),
      blocked_(new QPushButton(QStringLiteral("Blocked - Open Settings"), this)),
      enabled_(new QWidget(this)) {
  // The desktop has no permission prompt: the status is only read again.
  connect(request_, &QPushButton::clicked, &view_, &SettingsView::refreshNotifStatus);

  QPalette red = blocked_->palette();
  red.setColor(QPalette::ButtonText, SystemColors::text(SystemColors::red(), red.color(QPalette::Button)));
  blocked_->setPalette(red);
  connect(blocked_, &QPushButton::clicked, this, &NotificationRow::openSettings);

  auto* bell = new SymbolLabel(QStringLiteral("bell.badge.fill"), 16, enabled_);
  bell->setSymbol(QStringLiteral("bell.badge.fill"), SystemColors::green());
  bell->setAccessibleName(QStringLiteral("Notifications enabled"));
  auto* text = new QLabel(QStringLiteral("Enabled"), enabled_);
  QPalette green = text->palette();
  green.setColor(QPalette::WindowText, SystemColors::text(SystemColors::green(), SystemColors::windowBackground(green)));
  text->setPalette(green);
  auto* enabledLayout = new QHBoxLayout(enabled_);
  enabledLayout->setContentsMargins(0, 0, 0, 0);
  enabledLayout->addWidget(bell);
  enabledLayout->addWidget(text);
  enabledLayout->addStretch(1);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(request_);
  layout->addWidget(blocked_);
  layout->addWidget(enabled_);
  layout->addStretch(1);
  connect(&view_, &SettingsView::notifAuthStatusChanged, this, &NotificationRow::follow);
  follow();
}

void NotificationRow::follow() {
  const auto status = view_.notifAuthStatus();
  request_->setVisible(status == platform::AuthorizationStatus::notDetermined);
  blocked_->setVisible(status == platform::AuthorizationStatus::denied);
  enabled_->setVisible(status == platform::AuthorizationStatus::authorized);
}

void NotificationRow::openSettings() {
  // As the permission alert does; a desktop without such settings opens nothing.
  if (auto* workspace = platform::services().workspace) workspace->openNotificationSettings();
}
