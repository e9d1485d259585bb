#include "window/tabs/messages/MessagesTab.h"

#include "window/SettingsView.h"

#include <QLabel>
#include <QVBoxLayout>

MessagesTab::MessagesTab(SettingsView& view, QWidget* parent) : QWidget(parent), view_(view) {
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(QStringLiteral("SMS"), this);
  title->setAlignment(Qt::AlignCenter);
  layout->addWidget(title);
}
