#pragma once

#include <QListView>

// The recent-calls list view. Each row is a button: a click, or Return, Enter or Space on the current
// row, chooses it. A double click is two clicks, as on any button; the view's own activation (which
// some desktops give a single click) chooses nothing, so a click never counts twice. Main thread.
class RecentCallsList : public QListView {
  Q_OBJECT

 public:
  explicit RecentCallsList(QWidget* parent = nullptr);

 Q_SIGNALS:
  void rowChosen(const QModelIndex& index);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
