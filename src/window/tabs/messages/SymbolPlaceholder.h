#pragma once

#include <QString>
#include <QWidget>

class QLabel;

// A centred symbol in the secondary colour at an opacity, above a short wrapping text.
class SymbolPlaceholder : public QWidget {
  Q_OBJECT

 public:
  SymbolPlaceholder(const QString& symbol, int symbolSize, qreal opacity, const QString& text, int spacing,
                    int textWidth, QWidget* parent = nullptr);

  QLabel* textLabel() const { return text_; }

 private:
  QLabel* text_;
};
