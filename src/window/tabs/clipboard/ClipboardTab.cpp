#include "window/tabs/clipboard/ClipboardTab.h"

#include "window/SettingsView.h"

#include <QLabel>
#include <QVBoxLayout>

ClipboardTab::ClipboardTab(SettingsView& view, QWidget* parent) : QWidget(parent), view_(view) {
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(QStringLiteral("Clipboard"), this);
  title->setAlignment(Qt::AlignCenter);
  layout->addWidget(title);
}
