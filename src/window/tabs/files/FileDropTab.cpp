#include "window/tabs/files/FileDropTab.h"

#include "window/SettingsView.h"

#include <QLabel>
#include <QVBoxLayout>

FileDropTab::FileDropTab(SettingsView& view, QWidget* parent) : QWidget(parent), view_(view) {
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(QStringLiteral("File Drop"), this);
  title->setAlignment(Qt::AlignCenter);
  layout->addWidget(title);
}
