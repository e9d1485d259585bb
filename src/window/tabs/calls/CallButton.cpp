#include "window/tabs/calls/CallButton.h"

#include "window/widgets/Symbol.h"
#include "window/widgets/SystemColors.h"
#include "window/widgets/TextStyle.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

CallButton::CallButton(QWidget* parent) : QAbstractButton(parent) {
  setToolTip(QStringLiteral("Call"));
  setAccessibleName(QStringLiteral("Call"));
  setFocusPolicy(Qt::TabFocus);
  setFixedSize(diameter, diameter);
}

QSize CallButton::sizeHint() const { return {diameter, diameter}; }

void CallButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (!isEnabled()) painter.setOpacity(0.4);
  QColor circle = SystemColors::green();
  if (isDown()) circle = circle.darker(115);
  painter.setPen(Qt::NoPen);
  painter.setBrush(circle);
  painter.drawEllipse(QRectF(0, 0, diameter, diameter));

  const int symbolSize = textStyleFont(TextStyle::title).pixelSize();
  const QPixmap glyph = Symbol::tinted(QStringLiteral("phone.fill"), Qt::white, symbolSize, devicePixelRatioF());
  const QSizeF glyphSize = glyph.deviceIndependentSize();
  painter.drawPixmap(QPointF((diameter - glyphSize.width()) / 2, (diameter - glyphSize.height()) / 2), glyph);

  if (hasFocus()) {
    painter.setOpacity(1.0);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(SystemColors::accent(palette()), 2));
    painter.drawEllipse(QRectF(1, 1, diameter - 2, diameter - 2));
  }
}
