#include "window/tabs/HistoryHeader.h"

#include "window/widgets/Symbol.h"
#include "window/widgets/SystemColors.h"
#include "window/widgets/TextStyle.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int padding = 16;
constexpr int actionSymbolSize = 16;
}  // namespace

HistoryHeader::HistoryHeader(const QString& title, const QString& description, const QString& actionText,
                             const QString& actionSymbol, QWidget* parent)
    : QWidget(parent),
      actionSymbol_(actionSymbol),
      title_(new QLabel(title, this)),
      description_(new QLabel(description, this)),
      clear_(new QPushButton(QStringLiteral("Clear History"), this)),
      action_(new QPushButton(actionText, this)) {
  QFont titleFont = textStyleFont(TextStyle::title2);
  titleFont.setBold(true);
  title_->setFont(titleFont);
  title_->setTextFormat(Qt::PlainText);
  description_->setFont(textStyleFont(TextStyle::subheadline));
  description_->setTextFormat(Qt::PlainText);
  description_->setWordWrap(true);
  clear_->setFlat(true);
  clear_->setFont(textStyleFont(TextStyle::caption));
  clear_->setCursor(Qt::PointingHandCursor);
  clear_->setVisible(false);
  action_->setFont(textStyleFont(TextStyle::body));
  action_->setCursor(Qt::PointingHandCursor);
  action_->setIconSize(QSize(actionSymbolSize, actionSymbolSize));

  auto* titleRow = new QHBoxLayout();
  titleRow->addWidget(title_);
  titleRow->addStretch(1);
  titleRow->addWidget(clear_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(padding, padding, padding, padding);
  layout->setSpacing(16);
  layout->addLayout(titleRow);
  layout->addWidget(description_);
  layout->addWidget(action_, 0, Qt::AlignLeft);
  setAutoFillBackground(true);
  applyColours();

  connect(clear_, &QPushButton::clicked, this, &HistoryHeader::clearRequested);
  connect(action_, &QPushButton::clicked, this, &HistoryHeader::actionTriggered);
}

void HistoryHeader::setClearable(bool clearable) { clear_->setVisible(clearable); }

void HistoryHeader::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ScreenChangeInternal) applyColours();
}

void HistoryHeader::applyColours() {
  const QPalette base = palette();
  QPalette own = base;
  own.setColor(QPalette::Window, SystemColors::windowBackground(base));
  setPalette(own);

  const QString secondary = SystemColors::secondaryLabel(base).name(QColor::HexArgb);
  description_->setStyleSheet(QStringLiteral("color: %1;").arg(secondary));
  clear_->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 2px 4px; }").arg(secondary));

  // The filled, accent-coloured button of a tab's main action, large.
  const QColor accent = SystemColors::accent(base);
  const QColor onAccent = base.color(QPalette::HighlightedText);
  action_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 6px;"
                                        " padding: 8px 16px; }"
                                        "QPushButton:hover { background: %3; }"
                                        "QPushButton:pressed { background: %4; }")
                             .arg(accent.name(), onAccent.name(), accent.lighter(110).name(), accent.darker(115).name()));
  action_->setIcon(QIcon(Symbol::tinted(actionSymbol_, onAccent, actionSymbolSize, devicePixelRatioF())));
}

void HistoryHeader::placeAbove(QWidget* content, QWidget& page) {
  auto* divider = new QFrame(&page);
  divider->setFrameShape(QFrame::HLine);
  divider->setFrameShadow(QFrame::Sunken);
  auto* layout = new QVBoxLayout(&page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(this);
  layout->addWidget(divider);
  layout->addWidget(content, 1);
}
