#pragma once

#include "window/widgets/TextStyle.h"

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

// A label that shows `text` literally (phone data never renders as markup) in a text style.
QLabel* plainLabel(const QString& text, TextStyle style, QWidget* parent);
QLabel* plainLabel(const QString& text, const QFont& font, QWidget* parent);

// Gives a widget's text another colour, keeping the rest of its palette.
void setTextColour(QWidget* widget, const QColor& colour);
// The same for a field's placeholder. A field with a style sheet takes the application's palette, not
// the window's readable one: it needs its placeholder colour set on it.
void setPlaceholderColour(QWidget* field, const QColor& colour);
