#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

// The Settings tab's "Local IP" row: this computer's address, selectable, and a button that copies
// the address as it is at the moment of the click. Main thread.
class LocalIPRow : public QWidget {
  Q_OBJECT

 public:
  explicit LocalIPRow(QWidget* parent = nullptr);

  // Looks the address up again and shows it.
  void refresh();

  QLabel* addressLabel() const { return address_; }
  QToolButton* copyButton() const { return copy_; }

 private:
  void copy();

  QLabel* address_;
  QToolButton* copy_;
};
