#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPointer>

class QListView;
class QModelIndex;
class QWidget;

// One row of a list with row editors, for a screen reader: a list item named by the row's text, whose
// only child is the row editor widget (and through it the editor's controls). Main thread.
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

 private:
  QModelIndex index() const;
  QWidget* editor() const;

  QPointer<QListView> list_;
  int row_;
};
