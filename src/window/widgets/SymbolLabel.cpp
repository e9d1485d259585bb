#include "window/widgets/SymbolLabel.h"

#include "window/widgets/Symbol.h"

#include <QEvent>

SymbolLabel::SymbolLabel(const QString& symbol, int pixelSize, QWidget* parent)
    : QLabel(parent), symbol_(symbol), pixelSize_(pixelSize) {
  setFixedSize(pixelSize, pixelSize);
  setAlignment(Qt::AlignCenter);
  draw();
}

void SymbolLabel::setSymbol(const QString& symbol, const QColor& colour) {
  if (symbol == symbol_ && colour == colour_) return;
  symbol_ = symbol;
  colour_ = colour;
  draw();
}

void SymbolLabel::setSymbol(const QString& symbol) { setSymbol(symbol, QColor()); }

QColor SymbolLabel::colour() const { return colour_.isValid() ? colour_ : palette().color(QPalette::WindowText); }

void SymbolLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ScreenChangeInternal) draw();
}

void SymbolLabel::draw() { setPixmap(Symbol::tinted(symbol_, colour(), pixelSize_, devicePixelRatioF())); }
