#pragma once

#include <QAccessible>
#include <QAccessibleWidget>

#include <map>

class QListView;

// A list view of the window as a screen reader sees it: one list item per row, named by the row's
// text, with the controls of a row editor as the item's children. Qt's own list interface shows none of
// the widgets placed inside rows, and tells rows of a list on a hidden tab as showing, at the places
// where they would be. Main thread.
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
  // One item interface per row asked for, kept for as long as the row exists so that its id stays the
  // same.
  mutable std::map<int, QAccessible::Id> items_;
};

// Makes every list view of the process answer a screen reader through RowListAccessible. Call before
// the first list view is built; later calls do nothing. Main thread.
void installRowListAccessibility();
