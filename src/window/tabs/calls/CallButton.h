#pragma once

#include <QAbstractButton>

// The dial pad's green 72-point call button with a white "phone.fill"; dimmed while disabled. Reached
// with Tab, but a click leaves the keyboard focus where it was. Main thread.
class CallButton : public QAbstractButton {
  Q_OBJECT

 public:
  static constexpr int diameter = 72;

  explicit CallButton(QWidget* parent = nullptr);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};
