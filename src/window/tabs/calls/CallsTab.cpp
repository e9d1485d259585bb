#include "window/tabs/calls/CallsTab.h"

#include "window/SettingsView.h"

#include <QLabel>
#include <QVBoxLayout>

CallsTab::CallsTab(SettingsView& view, QWidget* parent) : QWidget(parent), view_(view) {
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(QStringLiteral("Call"), this);
  title->setAlignment(Qt::AlignCenter);
  layout->addWidget(title);
}
