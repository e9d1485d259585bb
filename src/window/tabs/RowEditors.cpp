#include "window/tabs/RowEditors.h"

#include <QAbstractItemModel>
#include <QListView>
#include <QPointer>

void keepRowEditorsOpen(QListView& list) {
  QAbstractItemModel* model = list.model();
  const QPointer<QListView> view(&list);
  const auto open = [view, model](int first, int last) {
    if (!view) return;
    for (int row = first; row <= last; ++row) view->openPersistentEditor(model->index(row, 0));
  };
  QObject::connect(model, &QAbstractItemModel::rowsInserted, &list,
                   [open](const QModelIndex& parent, int first, int last) {
                     if (!parent.isValid()) open(first, last);
                   });
  QObject::connect(model, &QAbstractItemModel::modelReset, &list,
                   [open, model] { open(0, model->rowCount() - 1); });
  open(0, model->rowCount() - 1);
}
