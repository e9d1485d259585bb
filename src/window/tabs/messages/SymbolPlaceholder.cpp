#include "window/tabs/messages/SymbolPlaceholder.h"

#include "window/widgets/Symbol.h"
#include "window/widgets/SystemColors.h"
#include "window/widgets/TextLabels.h"
#include "window/widgets/TextStyle.h"

#include <QLabel>
#include <algorithm>
#include <QVBoxLayout>

SymbolPlaceholder::SymbolPlaceholder(const QString& symbol, int symbolSize, qreal opacity, const QString& text,
                                     int spacing, int textWidth, QWidget* parent)
    : QWidget(parent), text_(new QLabel(text, this)) {
  auto* picture = new QLabel(this);
  picture->setAlignment(Qt::AlignCenter);
  picture->setPixmap(Symbol::tinted(symbol, SystemColors::withOpacity(SystemColors::secondaryLabel(palette()), 0.55 * opacity),
                                    symbolSize, devicePixelRatioF()));
  picture->setAccessibleName(text);
  text_->setTextFormat(Qt::PlainText);
  text_->setFont(textStyleFont(TextStyle::callout));
  text_->setAlignment(Qt::AlignCenter);
  text_->setWordWrap(true);
  // A wrapped label in a centring layout gets no height for its width: fix both.
  const int width = std::min(textWidth, text_->fontMetrics().horizontalAdvance(text) + 2);
  text_->setFixedSize(width, text_->heightForWidth(width));
  setTextColour(text_, SystemColors::secondaryLabel(palette()));
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(spacing);
  layout->addStretch(1);
  layout->addWidget(picture, 0, Qt::AlignHCenter);
  layout->addWidget(text_, 0, Qt::AlignHCenter);
  layout->addStretch(1);
}
