#include "window/widgets/TextLabels.h"

#include <QLabel>
#include <QPalette>

QLabel* plainLabel(const QString& text, TextStyle style, QWidget* parent) {
  return plainLabel(text, textStyleFont(style), parent);
}

QLabel* plainLabel(const QString& text, const QFont& font, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setFont(font);
  return label;
}

void setPlaceholderColour(QWidget* field, const QColor& colour) {
  QPalette palette = field->palette();
  palette.setColor(QPalette::PlaceholderText, colour);
  field->setPalette(palette);
}

void setTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  widget->setPalette(palette);
}
