#pragma once

#include <QAbstractButton>

// The dial pad's delete button: "delete.left.fill" in the secondary colour, 50 points wide. While the
// number is empty it is fully transparent (no picture, no tooltip) but keeps its place. Main thread.
class DeleteButton : public QAbstractButton {
  Q_OBJECT

 public:
  explicit DeleteButton(QWidget* parent = nullptr);

  void setTransparent(bool transparent);
  bool isTransparent() const { return transparent_; }
  QSize sizeHint() const override;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  bool transparent_ = true;
};
