#include "window/tabs/settings/LocalIPRow.h"

#include "platform/Pasteboard.h"
#include "platform/Services.h"
#include "window/SettingsView.h"
#include "window/widgets/Symbol.h"
#include "window/widgets/SystemColors.h"
#include "window/widgets/TextStyle.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

LocalIPRow::LocalIPRow(QWidget* parent)
    : QWidget(parent), address_(new QLabel(this)), copy_(new QToolButton(this)) {
  QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  mono.setPixelSize(textStyleFont(TextStyle::body).pixelSize());
  mono.setBold(true);
  address_->setFont(mono);
  address_->setTextFormat(Qt::PlainText);
  address_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

  const int captionSize = textStyleFont(TextStyle::caption).pixelSize() + 4;
  copy_->setIcon(Symbol::tinted(QStringLiteral("doc.on.doc"), SystemColors::secondaryLabel(palette()), captionSize,
                                devicePixelRatioF()));
  copy_->setIconSize(QSize(captionSize, captionSize));
  copy_->setAutoRaise(true);
  copy_->setCursor(Qt::PointingHandCursor);
  copy_->setAccessibleName(QStringLiteral("Copy IP address"));
  connect(copy_, &QToolButton::clicked, this, &LocalIPRow::copy);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(address_);
  layout->addWidget(copy_);
  layout->addStretch(1);
  refresh();
}

void LocalIPRow::refresh() {
  const QString address = QString::fromStdString(SettingsView::localIP());
  if (address_->text() != address) address_->setText(address);
}

void LocalIPRow::copy() {
  auto* pasteboard = platform::services().pasteboard;
  if (pasteboard == nullptr) return;
  // The address now, which may differ from the one on screen.
  pasteboard->clearContents();
  pasteboard->setString(SettingsView::localIP());
}
