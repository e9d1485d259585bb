#include "window/tabs/calls/SimSegment.h"

#include "window/widgets/SystemColors.h"
#include "window/widgets/TextStyle.h"

#include <QPainter>
#include <QPainterPath>

SimSegment::SimSegment(const QString& title, Edge edge, QWidget* parent) : QAbstractButton(parent), edge_(edge) {
  setText(title);
  setCheckable(true);
  setFocusPolicy(Qt::TabFocus);
  setFont(textStyleFont(TextStyle::subheadline));
}

QSize SimSegment::sizeHint() const { return {27, 20}; }

void SimSegment::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPalette& colours = palette();
  const qreal radius = 5;
  // The whole bar's outline, clipped to this half: the far side's rounding falls outside.
  const QRectF bar = edge_ == Edge::leading ? QRectF(0.5, 0.5, width() + radius * 2, height() - 1)
                                            : QRectF(-radius * 2, 0.5, width() + radius * 2 - 0.5, height() - 1);
  QPainterPath shape;
  shape.addRoundedRect(bar, radius, radius);
  painter.setClipRect(rect());

  QColor fill = isChecked() ? SystemColors::accent(colours) : SystemColors::controlBackground(colours);
  if (isDown()) fill = fill.darker(110);
  painter.setPen(QPen(SystemColors::tertiaryLabel(colours), 1));
  painter.setBrush(fill);
  painter.drawPath(shape);

  painter.setPen(isChecked() ? colours.color(QPalette::HighlightedText) : colours.color(QPalette::Text));
  painter.drawText(rect(), Qt::AlignCenter, text());
  if (hasFocus()) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(SystemColors::accent(colours), 2));
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 3, 3);
  }
}
