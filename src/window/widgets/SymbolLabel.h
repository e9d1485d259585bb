#pragma once

#include <QColor>
#include <QLabel>
#include <QString>

// One symbol drawn in one colour at a text style's size; the colour may follow the palette's text
// colour (the primary label colour), so that it stays legible in any theme. Its accessible name says
// what it shows, for a screen reader. Main thread.
class SymbolLabel : public QLabel {
  Q_OBJECT

 public:
  SymbolLabel(const QString& symbol, int pixelSize, QWidget* parent = nullptr);

  // Sets both; draws again only when something changed.
  void setSymbol(const QString& symbol, const QColor& colour);
  // The symbol in the palette's text colour.
  void setSymbol(const QString& symbol);

  const QString& symbol() const { return symbol_; }
  // The colour it is drawn in now.
  QColor colour() const;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void draw();

  QString symbol_;
  QColor colour_;  // invalid: the palette's text colour
  int pixelSize_;
};
