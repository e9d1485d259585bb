#pragma once

#include <QPointer>
#include <QWidget>

// A ring in the accent colour around a widget while it has the keyboard focus, for a widget that
// draws no focus indication of its own (a scrolling page). It lies over the widget as a sibling and
// lets every mouse event through. Main thread.
class FocusRing : public QWidget {
  Q_OBJECT

 public:
  explicit FocusRing(QWidget& target);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QPointer<QWidget> target_;
};
