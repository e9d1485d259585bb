#pragma once

#include <QAccessible>
#include <QAccessibleWidget>

#include <vector>

class QListView;

// A list whose rows carry open row editors, as a screen reader sees it: one list item per row, named by
// the row's text, with the row editor's own controls as the item's children. Qt's own list interface
// shows the rows' texts but none of the widgets placed inside them. Main thread.
class RowListAccessible final : public QAccessibleWidget {
 public:
  explicit RowListAccessible(QListView* list);
  ~RowListAccessible() override;

  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* focusChild() const override;

  QListView* list() const;

 private:
  // One item interface per row, kept for as long as the row exists so that its id stays the same.
  mutable std::vector<QAccessible::Id> items_;
};
