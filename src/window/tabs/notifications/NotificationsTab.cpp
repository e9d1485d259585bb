#include "window/tabs/notifications/NotificationsTab.h"

#include "window/SettingsView.h"

#include <QLabel>
#include <QVBoxLayout>

NotificationsTab::NotificationsTab(SettingsView& view, QWidget* parent) : QWidget(parent), view_(view) {
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(QStringLiteral("Notifications"), this);
  title->setAlignment(Qt::AlignCenter);
  layout->addWidget(title);
}
