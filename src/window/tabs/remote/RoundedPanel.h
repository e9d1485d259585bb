#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

#include <functional>

// The Remote tab's card look: a fill clipped to corner radius 12 behind a layout padded on all four
// edges. The fill is derived from the current palette at every paint, so it follows a theme change.
class RoundedPanel : public QWidget {
  Q_OBJECT

 public:
  static constexpr int padding = 16;

  RoundedPanel(std::function<QColor(const QPalette&)> fill, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<QColor(const QPalette&)> fill_;
};
