#include "window/tabs/calls/DialKey.h"

#include "window/widgets/SystemColors.h"

#include <QApplication>
#include <QPainter>

namespace {

QFont digitFont() {
  QFont font = QApplication::font();
  font.setPixelSize(28);
  return font;
}

QFont lettersFont() {
  QFont font = QApplication::font();
  font.setPixelSize(8);
  font.setBold(true);
  return font;
}

}  // namespace

DialKey::DialKey(const QString& digit, const QString& letters, QWidget* parent)
    : QAbstractButton(parent), digit_(digit), letters_(letters) {
  setText(digit);
  if (!letters.isEmpty()) setAccessibleDescription(letters);
  setFocusPolicy(Qt::NoFocus);
  setFixedSize(diameter, diameter);
}

QSize DialKey::sizeHint() const { return {diameter, diameter}; }

void DialKey::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPalette& colours = palette();
  QColor circle = SystemColors::controlBackground(colours);
  // A plain button dims while pressed.
  if (isDown()) circle = circle.darker(115);
  painter.setPen(Qt::NoPen);
  painter.setBrush(circle);
  painter.drawEllipse(QRectF(0, 0, diameter, diameter));

  const QFontMetrics digitMetrics(digitFont());
  const QFontMetrics lettersMetrics(lettersFont());
  // The two lines overlap by 2 points, and the pair sits centred on the circle.
  const int lettersHeight = letters_.isEmpty() ? 0 : lettersMetrics.height() - 2;
  const int top = (diameter - digitMetrics.height() - lettersHeight) / 2;
  painter.setPen(colours.color(QPalette::Text));
  painter.setFont(digitFont());
  painter.drawText(QRect(0, top, diameter, digitMetrics.height()), Qt::AlignCenter, digit_);
  if (!letters_.isEmpty()) {
    painter.setPen(SystemColors::secondaryLabel(colours.color(QPalette::Text), circle));
    painter.setFont(lettersFont());
    painter.drawText(QRect(0, top + digitMetrics.height() - 2, diameter, lettersMetrics.height()), Qt::AlignCenter,
                     letters_);
  }
}
