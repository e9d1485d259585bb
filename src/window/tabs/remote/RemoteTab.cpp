#include "window/tabs/remote/RemoteTab.h"

#include "window/SettingsView.h"

#include <QLabel>
#include <QVBoxLayout>

RemoteTab::RemoteTab(SettingsView& view, QWidget* parent) : QWidget(parent), view_(view) {
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(QStringLiteral("Remote"), this);
  title->setAlignment(Qt::AlignCenter);
  layout->addWidget(title);
}
