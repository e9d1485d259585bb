#pragma once

#include <QAbstractButton>

// One half of the dial pad's small two-segment SIM control: a checkable button drawn as the leading or
// the trailing half of a rounded, outlined bar, filled with the accent colour while checked. Main thread.
class SimSegment : public QAbstractButton {
  Q_OBJECT

 public:
  enum class Edge { leading, trailing };

  SimSegment(const QString& title, Edge edge, QWidget* parent = nullptr);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Edge edge_;
};
