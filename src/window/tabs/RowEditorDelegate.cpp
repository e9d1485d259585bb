#include "window/tabs/RowEditorDelegate.h"

void RowEditorDelegate::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const {}

// Skips the item delegate's editor key handling (Return, Tab, Escape end an edit there).
bool RowEditorDelegate::eventFilter(QObject* object, QEvent* event) { return QObject::eventFilter(object, event); }
