#include "window/tabs/settings/SettingsTab.h"

#include "window/SettingsView.h"

#include <QLabel>
#include <QVBoxLayout>

SettingsTab::SettingsTab(SettingsView& view, QWidget* parent) : QWidget(parent), view_(view) {
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(QStringLiteral("Settings"), this);
  title->setAlignment(Qt::AlignCenter);
  layout->addWidget(title);
}
