#include "window/tabs/settings/PortRow.h"

#include "link/WebSocketServer.h"
#include "window/SettingsView.h"
#include "window/widgets/SystemColors.h"
#include "window/widgets/TextStyle.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr std::int64_t largestPort = 65535;
}

PortRow::PortRow(SettingsView& view, QWidget* parent)
    : QWidget(parent), view_(view), field_(new QLineEdit(this)), restart_(new QPushButton(QStringLiteral("Restart"), this)) {
  field_->setPlaceholderText(QStringLiteral("8765"));
  field_->setFixedWidth(80);
  field_->setAccessibleName(QStringLiteral("Port"));
  connect(field_, &QLineEdit::editingFinished, this, &PortRow::commit);

  QPalette prominent = restart_->palette();
  prominent.setColor(QPalette::Button, SystemColors::accent(palette()));
  prominent.setColor(QPalette::ButtonText, palette().color(QPalette::HighlightedText));
  restart_->setPalette(prominent);
  restart_->setFont(textStyleFont(TextStyle::subheadline));
  restart_->setAutoDefault(false);
  restart_->setVisible(view_.serverRestartNeeded());
  connect(restart_, &QPushButton::clicked, this, &PortRow::restart);
  connect(&view_, &SettingsView::serverRestartNeededChanged, this,
          [this] { restart_->setVisible(view_.serverRestartNeeded()); });
  connect(&view_, &SettingsView::portChanged, this, &PortRow::showStoredPort);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  layout->addWidget(field_);
  layout->addWidget(restart_);
  layout->addStretch(1);
  field_->setText(QString::number(view_.port()));
}

std::optional<std::int64_t> PortRow::portFromText(const QString& text) {
  bool ok = false;
  const qlonglong value = text.trimmed().toLongLong(&ok, 10);
  if (!ok || value > largestPort) return std::nullopt;
  return static_cast<std::int64_t>(value);
}

void PortRow::showStoredPort() {
  if (field_->hasFocus()) return;
  field_->setText(QString::number(view_.port()));
}

void PortRow::commit() {
  const std::int64_t stored = view_.port();
  const auto value = portFromText(field_->text());
  // Text that is no port: the stored value comes back, and nothing else happens.
  field_->setText(QString::number(value.value_or(stored)));
  if (!value || *value == stored) return;
  view_.setPort(*value);
  view_.setServerRestartNeeded(true);
}

void PortRow::restart() {
  WebSocketServer::shared().start();
  view_.setServerRestartNeeded(false);
}
