#pragma once

#include "window/widgets/Symbol.h"

#include <QAbstractButton>
#include <QColor>

// A filled circle with a pictogram centred on it: the call panels' buttons and their caller badge.
// Only the circle and the symbol are drawn; no bezel, frame or pressed highlight.
class SymbolCircle : public QAbstractButton {
  Q_OBJECT

 public:
  SymbolCircle(int diameter, int symbolPixelSize, QWidget* parent = nullptr);

  void setAppearance(const QColor& circle, const QString& symbol, const QColor& symbolColour);

  QColor circleColour() const { return circle_; }
  const QString& symbol() const { return symbol_; }
  QColor symbolColour() const { return symbolColour_; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int diameter_;
  int symbolPixelSize_;
  QColor circle_;
  QString symbol_;
  QColor symbolColour_;
};
