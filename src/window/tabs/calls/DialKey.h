#pragma once

#include <QAbstractButton>
#include <QString>

// One key of the dial pad: a 70-point circle on the control background with the digit large and its
// letters (if any) small and bold under it. Like the pad's other keys it never takes the keyboard
// focus, which stays on the dialer column. Main thread.
class DialKey : public QAbstractButton {
  Q_OBJECT

 public:
  static constexpr int diameter = 70;

  DialKey(const QString& digit, const QString& letters, QWidget* parent = nullptr);

  const QString& digit() const { return digit_; }
  const QString& letters() const { return letters_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString digit_;
  QString letters_;
};
