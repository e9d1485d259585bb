#include "window/tabs/info/InfoTab.h"

#include "window/SettingsView.h"

#include <QLabel>
#include <QVBoxLayout>

InfoTab::InfoTab(SettingsView& view, QWidget* parent) : QWidget(parent), view_(view) {
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(QStringLiteral("Info"), this);
  title->setAlignment(Qt::AlignCenter);
  layout->addWidget(title);
}
