#pragma once

#include <QStyledItemDelegate>

// The delegate of a list whose rows hold live widgets opened as editors. Those widgets are the row's own
// controls: they handle their keys themselves (Return in a reply field must not commit or close
// anything) and write nothing back into the model. Main thread.
class RowEditorDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;
};
