#include "window/tabs/RowEditors.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QListView>
#include <QPointer>

namespace {

// A screen reader learns that the list's items changed.
void announceReorder(QListView& list) {
  if (!QAccessible::isActive()) return;
  QAccessibleEvent event(&list, QAccessible::ObjectReorder);
  QAccessible::updateAccessibility(&event);
}

// The keyboard goes from the list through the rows' controls top to bottom, whatever order the rows
// arrived in.
void orderFocus(QListView& list) {
  QWidget* previous = &list;
  for (int row = 0; row < list.model()->rowCount(); ++row) {
    QWidget* editor = list.indexWidget(list.model()->index(row, 0));
    if (editor == nullptr) continue;
    // A row editor is a group of controls, each of which takes its place in the chain.
    const auto controls = editor->findChildren<QWidget*>();
    for (QWidget* control : controls) {
      if ((control->focusPolicy() & Qt::TabFocus) == 0) continue;
      QWidget::setTabOrder(previous, control);
      previous = control;
    }
  }
}

}  // namespace

void keepRowEditorsOpen(QListView& list) {
  QAbstractItemModel* model = list.model();
  const QPointer<QListView> view(&list);
  const auto open = [view, model](int first, int last) {
    if (!view) return;
    for (int row = first; row <= last; ++row) view->openPersistentEditor(model->index(row, 0));
    orderFocus(*view);
    announceReorder(*view);
  };
  QObject::connect(model, &QAbstractItemModel::rowsInserted, &list,
                   [open](const QModelIndex& parent, int first, int last) {
                     if (!parent.isValid()) open(first, last);
                   });
  QObject::connect(model, &QAbstractItemModel::modelReset, &list,
                   [open, model] { open(0, model->rowCount() - 1); });
  QObject::connect(model, &QAbstractItemModel::rowsRemoved, &list, [view] {
    if (view) announceReorder(*view);
  });
  open(0, model->rowCount() - 1);
}
