#include "app/callpanels/SymbolCircle.h"

#include <QPainter>

SymbolCircle::SymbolCircle(int diameter, int symbolPixelSize, QWidget* parent)
    : QAbstractButton(parent), diameter_(diameter), symbolPixelSize_(symbolPixelSize) {
  setFixedSize(diameter, diameter);
  setFocusPolicy(Qt::NoFocus);
}

void SymbolCircle::setAppearance(const QColor& circle, const QString& symbol, const QColor& symbolColour) {
  circle_ = circle;
  symbol_ = symbol;
  symbolColour_ = symbolColour;
  update();
}

QSize SymbolCircle::sizeHint() const { return {diameter_, diameter_}; }

void SymbolCircle::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(circle_);
  painter.drawEllipse(QRectF(0, 0, diameter_, diameter_));

  const QPixmap glyph = Symbol::tinted(symbol_, symbolColour_, symbolPixelSize_, devicePixelRatioF());
  const QSizeF glyphSize = glyph.deviceIndependentSize();
  painter.drawPixmap(QPointF((diameter_ - glyphSize.width()) / 2, (diameter_ - glyphSize.height()) / 2),
                     glyph);
}
