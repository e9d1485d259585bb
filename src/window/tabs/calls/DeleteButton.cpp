#include "window/tabs/calls/DeleteButton.h"

#include "window/widgets/Symbol.h"
#include "window/widgets/SystemColors.h"
#include "window/widgets/TextStyle.h"

#include <QEvent>
#include <QPainter>

namespace {
constexpr int buttonWidth = 50;
}

DeleteButton::DeleteButton(QWidget* parent) : QAbstractButton(parent) {
  setToolTip(QStringLiteral("Delete"));
  setAccessibleName(QStringLiteral("Delete"));
  setFocusPolicy(Qt::NoFocus);  // transparent until there is a number
  setFixedSize(buttonWidth, textStyleFont(TextStyle::title2).pixelSize() + 16);
}

QSize DeleteButton::sizeHint() const { return size(); }

void DeleteButton::setTransparent(bool transparent) {
  if (transparent_ == transparent) return;
  transparent_ = transparent;
  // What cannot be seen takes no focus: Tab passes it by.
  setFocusPolicy(transparent ? Qt::NoFocus : Qt::TabFocus);
  update();
}

bool DeleteButton::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip && transparent_) return true;
  return QAbstractButton::event(event);
}

void DeleteButton::paintEvent(QPaintEvent*) {
  if (transparent_) return;
  QPainter painter(this);
  const int symbolSize = textStyleFont(TextStyle::title2).pixelSize();
  QColor colour = SystemColors::secondaryLabel(palette());
  if (isDown()) colour = palette().color(QPalette::WindowText);
  const QPixmap glyph = Symbol::tinted(QStringLiteral("delete.left.fill"), colour, symbolSize, devicePixelRatioF());
  const QSizeF glyphSize = glyph.deviceIndependentSize();
  painter.drawPixmap(QPointF((buttonWidth - glyphSize.width()) / 2, (height() - glyphSize.height()) / 2), glyph);
  if (hasFocus()) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(SystemColors::accent(palette()), 2));
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
  }
}
