#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPointer>

class QListView;
class QModelIndex;
class QWidget;

// One row of a list view, for a screen reader: a list item named by the row's text, whose only child is
// the row's editor widget when it has one (and through it the editor's controls). It shows only while
// its list is shown and the row lies in what of the list's viewport is on screen; a row that does not
// show has no place on the screen either. Main thread.
class RowItemAccessible final : public QAccessibleInterface {
 public:
  RowItemAccessible(QListView* list, int row);

  bool isValid() const override;
  QObject* object() const override { return nullptr; }
  QWindow* window() const override;
  QAccessibleInterface* focusChild() const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int index) const override;
  int childCount() const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QString text(QAccessible::Text t) const override;
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override;
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QAccessible::State state() const override;

  int row() const { return row_; }

 private:
  QModelIndex index() const;
  QWidget* editor() const;
  // Whether the row is on screen now: its list shown, the row inside the list's viewport.
  bool showing(const QModelIndex& at) const;

  QPointer<QListView> list_;
  int row_;
};
