#include "window/widgets/EmptyStateView.h"

#include "window/widgets/Symbol.h"
#include "window/widgets/SystemColors.h"
#include "window/widgets/TextLabels.h"
#include "window/widgets/TextStyle.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int symbolSize = 40;
}

EmptyStateView::EmptyStateView(const QString& symbol, const QString& title, const QString& description,
                               QWidget* parent)
    : QWidget(parent),
      symbol_(symbol),
      symbolLabel_(new QLabel(this)),
      title_(new QLabel(title, this)),
      description_(new QLabel(description, this)) {
  symbolLabel_->setAlignment(Qt::AlignCenter);
  symbolLabel_->setAccessibleName(title);
  title_->setFont(textStyleFont(TextStyle::title2));
  title_->setTextFormat(Qt::PlainText);
  title_->setAlignment(Qt::AlignCenter);
  description_->setTextFormat(Qt::PlainText);
  description_->setAlignment(Qt::AlignCenter);
  description_->setWordWrap(true);
  setTextColour(description_, SystemColors::secondaryLabel(palette()));

  auto* layout = new QVBoxLayout(this);
  layout->addStretch(1);
  layout->addWidget(symbolLabel_);
  layout->addWidget(title_);
  layout->addWidget(description_);
  layout->addStretch(1);
  drawSymbol();
}

QString EmptyStateView::title() const { return title_->text(); }
QString EmptyStateView::description() const { return description_->text(); }

void EmptyStateView::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ScreenChangeInternal) drawSymbol();
}

void EmptyStateView::drawSymbol() {
  symbolLabel_->setPixmap(
      Symbol::tinted(symbol_, SystemColors::secondaryLabel(palette()), symbolSize, devicePixelRatioF()));
}
