#include "app/callpanels/VisualEffectView.h"

#include <QPainter>
#include <QPainterPath>

VisualEffectView::VisualEffectView(Material material, BlendingMode blendingMode, QWidget* parent)
    : QWidget(parent), material_(material), blendingMode_(blendingMode) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void VisualEffectView::paintEvent(QPaintEvent*) {
  const bool translucent = window()->testAttribute(Qt::WA_TranslucentBackground);
  QColor fill = palette().color(QPalette::Window);
  if (translucent) fill.setAlphaF(static_cast<float>(translucentOpacity));

  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (translucent) {
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  }
  QPainterPath shape;
  shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
  painter.fillPath(shape, fill);
  // A thin outline keeps the strip apart from a window of the same colour behind it, which no shadow
  // does without a compositor.
  painter.setPen(QPen(palette().color(QPalette::Mid), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
}
